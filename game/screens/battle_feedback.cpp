/*
 * Turns the battle's state into looks by polling it each frame. The word, key, castle and price
 * displays remember what they last showed and touch labels or sprites only when that changes,
 * while the marker follows its target every frame. UnitVariety works once, in start(), and leaves
 * its shade for SlowTint to multiply in, because both write the same renderers' colours.
 * Components find the duel or castle in start() and do nothing while the reference is empty.
 */
#include "game/screens/battle_feedback.hpp"

#include <algorithm>
#include <cstdio>

#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/duel/keyboard.hpp"
#include "game/waves/unit_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/services/text.hpp"

namespace wh {

namespace {

// Builds the "#RRGGBB" form for rich-text colour tags and drops alpha. A channel of 0.5 gives
// 127.5 + 0.5 = 128, written as 80.
std::string hex(Color c) {
    // Clamped first, so never negative: adding a half rounds it. NOLINTNEXTLINE(bugprone-incorrect-roundings)
    auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Exactly the "#", six digits and the closing zero; the clamp keeps each channel to two
    // digits.
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return out;
}

// The first whole number in a text ("180 Gold" gives 180); -1 when it has none.
int firstNumber(const std::string& text) {
    int value = -1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // The -1 start doubles as "no digit yet": for "180 Gold" the value goes 1, 18, 180,
            // and the space then ends the loop. Without it a real price of 0 could not be told
            // from a text with no number.
            value = (value < 0 ? 0 : value * 10) + (c - '0');
        } else if (value >= 0) {
            break;
        }
    }
    return value;
}

}  // namespace

// --- the word's typed letters --------------------------------------------------------------------------------

void WordProgress::describe(Fields& f) {
    f.ref("gameManager", gameManager);
    f.value("typedColor", typedColor);
    f.value("restColor", restColor);
}

void WordProgress::start() {
    gameManager = world().findObjectOfType<GameManager>();
    label_ = getComponent<Text>();
}

void WordProgress::update() {
    Text* label = label_.get();
    const GameManager* duel = gameManager.get();
    if (!label || !duel) return;
    // Without a target the word counts as empty, which clears the label once the target is gone.
    const std::u16string& word = duel->currentEnemy ? duel->chosenWord : std::u16string();
    // The clamp keeps the cut inside the word even when the counter and the word are out of step;
    // substr() would throw on a start past the end.
    const std::int32_t typed = std::clamp<std::int32_t>(duel->currentChar, 0, static_cast<std::int32_t>(word.size()));
    // Rebuilding the text is skipped while nothing changed. shownChar_ starts at -1, which a
    // clamped count can't equal, so the first update writes the label even for an empty word.
    if (word == shownWord_ && typed == shownChar_) return;
    shownWord_ = word;
    shownChar_ = typed;
    const auto cut = static_cast<std::size_t>(typed);
    std::string text;
    // For "stone" with two letters typed, "st" goes into the underlined typed colour and "one"
    // into the rest colour. Either part is left out when empty, so no empty tags are written.
    if (cut > 0)
        text += "<u><color=" + hex(typedColor) + ">" + utf16ToUtf8(std::u16string_view(word).substr(0, cut)) +
                "</color></u>";
    if (cut < word.size())
        text += "<color=" + hex(restColor) + ">" + utf16ToUtf8(std::u16string_view(word).substr(cut)) + "</color>";
    label->text = text;
}

// --- the target's marker -------------------------------------------------------------------------------------

void TargetMarker::describe(Fields& f) {
    f.ref("gameManager", gameManager);
    f.value("lift", lift);
}

void TargetMarker::start() { gameManager = world().findObjectOfType<GameManager>(); }

void TargetMarker::update() {
    const GameManager* duel = gameManager.get();
    const UnitController* target = duel ? duel->currentEnemy.get() : nullptr;
    if (!target) return;  // the duel parks the marker out of sight
    // A unit without a head point is marked from its own position instead, with the same lift.
    const GameObject* head = target->floatingGoldPoint.get();
    Vec3 p = head ? head->transform().position() : target->transform().position();
    p.y += lift;
    transform().setPosition(p);
}

// --- the next key ---------------------------------------------------------------------------------------------

void NextKeyHint::describe(Fields& f) {
    f.ref("gameManager", gameManager);
    f.asset("hintSprite", hintSprite);
    f.value("hintColor", hintColor);
}

void NextKeyHint::start() {
    gameManager = world().findObjectOfType<GameManager>();
    // Remembers each key's normal face and colour before any marking, so update() can put them
    // back. Keys lacking an image or label are left out.
    for (KeyboardButton* button : world().findObjectsOfType<KeyboardButton>(true)) {
        Image* image = button->getComponent<Image>();
        const Text* label = button->gameObject().getComponentInChildren<Text>(true);
        if (!image || !label) continue;
        keys_.push_back(
            {button, image, button->turkishLetterI ? std::string("I") : label->text, image->sprite, image->color});
    }
}

void NextKeyHint::update() {
    const GameManager* duel = gameManager.get();
    std::string next;
    // No key is hinted between targets or once the last letter is typed, where currentChar equals
    // the word's length and there is no next letter.
    if (duel && duel->currentEnemy && !duel->waitingForEnemy && duel->currentChar >= 0 &&
        static_cast<std::size_t>(duel->currentChar) < duel->chosenWord.size())
        next =
            utf16ToUtf8(std::u16string_view(duel->chosenWord).substr(static_cast<std::size_t>(duel->currentChar), 1));
    for (Key& key : keys_) {
        Image* image = key.image.get();
        KeyboardButton* button = key.button.get();
        if (!image || !button) continue;
        // The match is exact, including case. Keys of a keyboard that is not active don't count,
        // so switching keyboards unmarks the old key and marks the one now shown.
        const bool mark = !next.empty() && key.sends == next && button->gameObject().activeInHierarchy();
        if (mark == key.marked) continue;
        key.marked = mark;
        // Without a hint sprite the key keeps its own face and only the tint marks it.
        image->sprite = mark && hintSprite ? hintSprite : key.face;
        image->color = mark ? hintColor : key.color;
    }
}

// --- units told apart ---------------------------------------------------------------------------------------

void UnitVariety::start() {
    // Numbered among the units on the field that got their shade before it (those spawned in the same frame
    // start one after another), so consecutive units alternate.
    std::size_t before = 0;
    for (const UnitVariety* other : world().findObjectsOfType<UnitVariety>())
        if (other != this && other->numbered_) ++before;
    // Set only after counting. Two units spawned in one frame count 0 and 1 and so differ; were
    // they numbered beforehand, each would count the other and both would turn dark.
    numbered_ = true;
    // An odd count gets the darker shade: the first unit finds 0 and stays at 1.0, the second
    // finds 1 and gets 0.8 by default.
    shade = before % 2 == 1 ? darkerShade : 1.0f;
    std::vector<SpriteRenderer*> renderers;
    gameObject().getComponentsInChildren<SpriteRenderer>(renderers);
    for (SpriteRenderer* r : renderers) r->color = {shade, shade, shade, r->color.a};
}

// --- the slow-down ----------------------------------------------------------------------------------------

void SlowTint::describe(Fields& f) {
    f.ref("castle", castle);
    f.value("tint", tint);
}

void SlowTint::start() { castle = world().findObjectOfType<Castle>(); }

void SlowTint::update() {
    const Castle* c = castle.get();
    const bool slow = c && c->slowedDown;
    // tinted_ still holds last frame's state, so when the slow-down ends one more pass runs to
    // restore the colours, and after that the units are left alone.
    if (!slow && !tinted_) return;
    // Units come and go during the slow-down: each frame tints whoever walks now.
    for (UnitController* unit : world().findObjectsOfType<UnitController>()) {
        renderers_.clear();
        unit->gameObject().getComponentsInChildren<SpriteRenderer>(renderers_);
        const UnitVariety* variety = unit->getComponent<UnitVariety>();
        // The unit's own shade is multiplied in both ways, so light and dark units stay apart
        // under the tint and return to their shade after it.
        const float shade = variety ? variety->shade : 1.0f;
        for (SpriteRenderer* r : renderers_) {
            const Color target = slow ? tint : Color{1, 1, 1, r->color.a};
            // Computed from the fixed tint or white, never from the current colour, so repeated
            // frames don't darken a unit further. Alpha is kept as it is, so a fade in progress
            // goes on.
            r->color = {target.r * shade, target.g * shade, target.b * shade, r->color.a};
        }
    }
    tinted_ = slow;
}

// --- the castle's wounds ------------------------------------------------------------------------------------

void CastleDamage::describe(Fields& f) {
    f.ref("castle", castle);
    f.ref("stages", stages);
    f.value("fromShare", fromShare);
    f.value("ruinedColor", ruinedColor);
}

void CastleDamage::start() {
    // A castle already assigned is kept; otherwise it is the one on the same object.
    if (!castle) castle = getComponent<Castle>();
}

void CastleDamage::update() {
    const Castle* c = castle.get();
    if (!c) return;
    // The cast avoids integer division, which would give 0 for any loss of hit points, and the
    // lower bound of 1 avoids dividing by zero.
    const float share = static_cast<float>(c->currentHP) / static_cast<float>(std::max(1, c->getMaxHP()));
    // The deepest stage whose threshold the hit points have fallen to.
    int stage = -1;
    // The last match wins, so thresholds must fall from stage to stage. With 0.6, 0.3 and 0, a
    // share of 0.25 passes the first two and gives stage 1; a share of 0.8 passes none and leaves
    // -1, no stage shown.
    for (std::size_t i = 0; i < stages.size() && i < fromShare.size(); ++i)
        if (share <= fromShare[i]) stage = static_cast<int>(i);
    if (stage == shown_) return;
    shown_ = stage;
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (GameObject* o = stages[i].get()) o->setActive(static_cast<int>(i) == stage);
    // At the last stage the standing walls darken under the rubble.
    const bool ruined = !stages.empty() && stage == static_cast<int>(stages.size()) - 1;
    // Runs on every change of stage, so a castle that leaves the last stage gets its walls back to
    // white; their alpha is untouched.
    for (const Ref<GameObject>& building : c->castleBuildings)
        if (const GameObject* b = building.get())
            if (auto* sprite = b->getComponent<SpriteRenderer>())
                sprite->color = ruined ? ruinedColor : Color{1, 1, 1, sprite->color.a};
}

// --- prices the purse cannot pay ----------------------------------------------------------------------------

void AffordableLook::describe(Fields& f) {
    f.ref("gameManager", gameManager);
    f.ref("priceLabel", priceLabel);
    f.value("shortFace", shortFace);
    f.value("shortPrice", shortPrice);
}

void AffordableLook::start() {
    gameManager = world().findObjectOfType<GameManager>();
    face_ = getComponent<Image>();
    // The normal colours are taken before the first update can grey them, since they are what the
    // button returns to.
    if (face_) faceColor_ = face_->color;
    if (priceLabel) priceColor_ = priceLabel->color;
}

void AffordableLook::update() {
    const GameManager* duel = gameManager.get();
    Text* price = priceLabel.get();
    if (!duel || !price) return;
    // Read from the label each frame, so a price that changes during play is followed.
    const int cost = firstNumber(price->text);
    // With "180 Gold" and 150 in the purse the state is 1, short; at exactly 180 it is 0. A label
    // without a number gives -1 and counts as affordable.
    const int state = cost >= 0 && duel->totalMoney < cost ? 1 : 0;
    if (state == state_) return;
    state_ = state;
    if (Image* face = face_.get()) face->color = state ? shortFace : faceColor_;
    price->color = state ? shortPrice : priceColor_;
}

}  // namespace wh
