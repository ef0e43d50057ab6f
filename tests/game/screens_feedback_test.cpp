// The looks that follow the battle's state, over the real game scene: the castle's wounds, the slow-down's
// tint, prices the purse cannot pay, the typed letters in the word, the next key, gold texts that keep
// apart, and a first unit that steps into view as soon as it is spawned.
#include <gtest/gtest.h>

#include <string>

#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/duel/keyboard.hpp"
#include "game/screens/user_interface.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "game/waves/unit_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/services/text.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "support/game_scene.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// Runs on the scene set up by its base, which provides the world, the duel, the castle and the
// interface. The spawner stays switched on here, so a test gets its unit from the real wave.
struct Battle : RealGameScene {
    EnemySpawner* spawner = nullptr;

    void SetUp() override {
        RealGameScene::SetUp();
        // A fatal failure in the base's set-up only leaves that function, so it has to be asked
        // for here before the scene is used.
        if (HasFatalFailure()) return;
        spawner = w->findObjectOfType<EnemySpawner>();
        ASSERT_TRUE(spawner);
    }
    // The first unit of the wave, now, and a little time for it to become the target.
    UnitController* firstUnit() {
        // Far past the waiting time, so the spawner sends its unit at the next chance. The frames
        // after it let the unit join and become the target. The result is null if that did not
        // happen, so callers check it first.
        spawner->spawnTimer = 99;
        w.frames(3);
        return duel->currentEnemy.get();
    }
    GameObject* object(const char* path) { return w->find(path); }
    // Relies on the search passing over objects that are switched off: a hidden stage is not found
    // at all.
    bool active(const char* path) { return w->find(path) != nullptr; }
};

TEST_F(Battle, TheCastleShowsItsWoundsInStagesDownToRuins) {
    struct Case {
        float share;
        const char* shown;  // nullptr: intact
    };
    // The rows sit close to the limits: intact at 0.67 but cracked at 0.6, cracked at 0.34 but
    // burning at 0.33. The last row goes from ruins back up to half, so the stages have to be
    // undone as well as shown.
    for (const Case c : {Case{1.0f, nullptr},
                         {0.67f, nullptr},
                         {0.6f, "Cracks"},
                         {0.34f, "Cracks"},
                         {0.33f, "Fire"},
                         {0.05f, "Fire"},
                         {0.0f, "Ruins"},
                         {0.5f, "Cracks"}}) {
        // The cast drops the fraction, so the hit points can come out slightly below the share but
        // not above it.
        castle->currentHP = static_cast<std::int32_t>(static_cast<float>(castle->getMaxHP()) * c.share);
        w.frames(1);
        for (const char* stage : {"Cracks", "Fire", "Ruins"}) {
            // At most one stage may show at a time, so each of the three is compared, including
            // those that should be hidden.
            const bool expected = c.shown && std::string(c.shown) == stage;
            EXPECT_EQ(active((std::string("Castle/") + stage).c_str()), expected) << c.share << " " << stage;
        }
        const Color wall = w->find("Castle/Level1")->getComponent<SpriteRenderer>()->color;
        // Only the ruins darken the wall. Cracks and fire are laid over it and leave its colour
        // alone.
        EXPECT_EQ(wall.r < 1.0f, c.shown && std::string(c.shown) == "Ruins") << c.share;
    }
}

TEST_F(Battle, TheSlowDownTintsEveryUnitWhileItLastsOnly) {
    UnitController* unit = firstUnit();
    ASSERT_NE(unit, nullptr);
    SpriteRenderer* body = unit->getComponent<SpriteRenderer>();
    // The untinted colour is checked first, so that the drop in red below can only come from the
    // slow-down.
    EXPECT_EQ(body->color.b, 1.0f);
    EXPECT_EQ(body->color.r, 1.0f);
    // Gives the purse enough for the slow-down, and the flag checked after the click proves that
    // it was really bought.
    duel->totalMoney = 100;
    ui->clickSlowDownButton();
    ASSERT_TRUE(castle->slowedDown);
    w.frames(1);
    EXPECT_LT(body->color.r, 0.8f) << "icy while slowed";
    // Only the hue may change: a tint that touched alpha would make the unit partly transparent.
    EXPECT_EQ(body->color.a, 1.0f);
    // A frame is a sixtieth of a second, so this is the whole slow-down plus half a second, enough
    // for it to end and the colour to be put back.
    w.frames(static_cast<int>(Castle::SLOW_TIME * 60) + 30);
    ASSERT_FALSE(castle->slowedDown);
    EXPECT_EQ(body->color.r, 1.0f) << "its own colours back";
}

TEST_F(Battle, APriceThePurseCannotPayLooksUnaffordable) {
    struct Case {
        const char* button;
        const char* price;
        std::int32_t money;
        // The trailing underscore is there because the plain word is a C++ keyword.
        bool short_;
    };
    ui->lose();  // writes the last defense's price
    for (const Case c : {Case{"Canvas/EndPanel/LastDefenseButton", "Canvas/EndPanel/LastDefensePrice", 179, true},
                         {"Canvas/EndPanel/LastDefenseButton", "Canvas/EndPanel/LastDefensePrice", 180, false},
                         {"Canvas/Keyboards/MortarButton", "Canvas/Keyboards/MortarButton/Cost", 99, true},
                         {"Canvas/Keyboards/MortarButton", "Canvas/Keyboards/MortarButton/Cost", 100, false},
                         {"Canvas/Keyboards/SlowButton", "Canvas/Keyboards/SlowButton/Cost", 0, true}}) {
        // The purse is set directly and the looks follow in the next frame. The pairs 179 and 180,
        // and 99 and 100, show that a purse holding exactly the price can pay.
        duel->totalMoney = c.money;
        w.frames(1);
        const Color face = object(c.button)->getComponent<Image>()->color;
        const Color price = object(c.price)->getComponent<Text>()->color;
        EXPECT_EQ(face.r < 1.0f, c.short_) << c.button << " with " << c.money;
        // A price that cannot be paid loses green and so turns reddish, while the button's face,
        // checked above, loses red and turns darker.
        EXPECT_EQ(price.g < 0.6f, c.short_) << c.price << " with " << c.money;
    }
    // Still a button: a short purse opens the short-of-gold screen, as before.
    duel->totalMoney = 0;
    ui->clickActivateLastDefenseButton();
    EXPECT_EQ(ui->adsPanel->alpha, 1.0f);
}

TEST_F(Battle, TheTypedLettersAreMarkedInTheWordAndTheNextKeyOnTheKeyboard) {
    ASSERT_NE(firstUnit(), nullptr);
    // The pieces below are cut by bytes, which matches letters only while each letter of the word
    // takes a single byte.
    const std::string word = utf16ToUtf8(duel->chosenWord);
    ASSERT_GE(word.size(), 3u);
    // Returns the labels of all keys that wear the hint picture. Comparing the whole list also
    // catches a hint left behind on the previous key.
    auto marked = [&] {
        std::vector<std::string> keys;
        for (KeyboardButton* k : w->findObjectsOfType<KeyboardButton>())
            if (k->getComponent<Image>()->sprite && k->getComponent<Image>()->sprite->path == "art/ui_key_cap_hint")
                keys.push_back(k->gameObject().getComponentInChildren<Text>()->text);
        return keys;
    };
    const Text* letters = w->find("Canvas/GamePanel/WordPlate/Letters")->getComponent<Text>();
    w.frames(1);
    // The underline marks typed letters, so it must be missing before the first one.
    EXPECT_EQ(letters->text.find("<u>"), std::string::npos) << "nothing typed yet: " << letters->text;
    EXPECT_NE(letters->text.find(word), std::string::npos) << letters->text;
    EXPECT_EQ(marked(), std::vector<std::string>{word.substr(0, 1)});

    // Goes straight to the duel, as an on-screen key would. The letters and the hint are redrawn
    // in the frame after it.
    duel->compareWord(word.substr(0, 1));
    w.frames(1);
    // The underlined part has to stand at the very start, followed by the rest of the word in a
    // colour of its own. For CAT after one letter, that is C underlined and then AT.
    EXPECT_EQ(letters->text.find("<u>"), 0u) << letters->text;
    EXPECT_NE(letters->text.find(word.substr(0, 1) + "</color></u>"), std::string::npos) << letters->text;
    EXPECT_NE(letters->text.find(">" + word.substr(1) + "</color>"), std::string::npos) << letters->text;
    EXPECT_EQ(marked(), std::vector<std::string>{word.substr(1, 1)});
    // The duel's own label keeps the plain word.
    EXPECT_EQ(w->find("Canvas/GamePanel/WordPlate/ChosenWord")->getComponent<Text>()->text, word);
}

TEST_F(Battle, TheMarkerHangsOverTheTargetsHead) {
    UnitController* unit = firstUnit();
    ASSERT_NE(unit, nullptr);
    w.frames(1);
    // The point where gold texts start stands in for the top of the unit. The marker has to share
    // its x and sit somewhere above it.
    const Vec3 head = unit->transform().find("FloatingGoldPoint")->position();
    const Vec3 marker = duel->aimMarkerInstance->transform().position();
    EXPECT_NEAR(marker.x, head.x, 1e-4);
    EXPECT_GT(marker.y, head.y);
}

TEST_F(Battle, GoldTextsThatStartTogetherRiseApartInsideTheView) {
    UnitController* unit = firstUnit();
    ASSERT_NE(unit, nullptr);
    std::vector<GameObject*> texts;
    // The first three start within 0.1 of each other and would cover one another. The fourth
    // starts far outside the left edge.
    for (float x : {1.0f, 1.05f, 1.1f, -40.0f})
        texts.push_back(w->instantiate(unit->floatingGoldText, {x, 1.3f, 0}, 0));
    w.frames(1);
    // Compares the three pairs of neighbouring texts, 0 with 1, 0 with 2 and 1 with 2. The fourth
    // is left out because it is only there for the edge of the view.
    for (std::size_t i = 0; i + 1 < 3; ++i)
        for (std::size_t j = i + 1; j < 3; ++j)
            EXPECT_GE(std::abs(texts[i]->transform().position().y - texts[j]->transform().position().y), 0.5f)
                << i << j;
    const Camera* camera = Camera::main(*w.world);
    // The camera's size is half the visible height, so multiplying it by the aspect ratio gives
    // half the width: at size 5 and 16:9, about 8.9.
    const float halfWidth =
        camera->orthographicSize * static_cast<float>(w->screen().width()) / static_cast<float>(w->screen().height());
    EXPECT_GT(texts[3]->transform().position().x, -halfWidth) << "kept inside the view";
}

TEST_F(Battle, AFirstUnitStepsIntoViewWithinHalfASecondOfItsSpawn) {
    spawner->spawnTimer = 99;
    UnitController* unit = nullptr;
    // Stops at the first frame that has a unit, so the half second below is counted from its spawn
    // and not from the start of the test.
    for (int i = 0; i < 10 && !unit; ++i) {
        w.frames(1);
        unit = w->findObjectOfType<UnitController>();
    }
    ASSERT_NE(unit, nullptr);
    w.frames(30);  // half a second
    const SpriteRenderer* body = unit->getComponent<SpriteRenderer>();
    // The units come from the left, so the front is the right edge of the picture. With the pivot
    // in the middle, a body 2 wide reaches 1 past its position.
    const float front = unit->transform().position().x + body->worldSize().x * (1 - body->pivot.x);
    const Camera* camera = Camera::main(*w.world);
    // The left edge of the view is the camera's x minus half the visible width.
    const float left = camera->transform().position().x - camera->orthographicSize *
                                                              static_cast<float>(w->screen().width()) /
                                                              static_cast<float>(w->screen().height());
    EXPECT_GT(front, left + 0.2f) << "the unit's front is on screen";
}

}  // namespace

namespace {

TEST_F(Battle, GoodNewsOnTheMessageLineIsNotDrawnInTheErrorColour) {
    const Text* info = w->find("Canvas/GamePanel/Info")->getComponent<Text>();
    duel->totalMoney = 0;
    ui->clickUpgradeButton();  // refused: not enough gold
    // A copy, because the second message recolours the same text.
    const Color refusal = info->color;
    duel->totalMoney = 1000;
    ui->clickUpgradeButton();  // the upgrade starts
    // Makes sure the purchase went through. Otherwise the colour read next would belong to another
    // refusal.
    ASSERT_TRUE(castle->upgrading);
    const Color news = info->color;
    EXPECT_GT(refusal.r, refusal.g) << "a refusal is red";
    EXPECT_GT(news.g, news.r) << "good news is green";
}

}  // namespace

namespace {

TEST_F(Battle, UnitsOfABunchAlternateTheirShade) {
    UnitController* first = firstUnit();
    ASSERT_NE(first, nullptr);
    // Built from the spawner's own template at the same spot, so apart from the order of arrival
    // nothing tells the three units apart.
    GameObject* second = w->instantiate(spawner->enemies[0], first->transform().position(), 0);
    GameObject* third = w->instantiate(spawner->enemies[0], first->transform().position(), 0);
    w.frames(1);
    const float shades[] = {first->getComponent<SpriteRenderer>()->color.r,
                            second->getComponent<SpriteRenderer>()->color.r,
                            third->getComponent<SpriteRenderer>()->color.r};
    // The shades go plain, dark, plain: every second unit to arrive is the darker one.
    EXPECT_EQ(shades[0], 1.0f);
    EXPECT_LT(shades[1], 0.9f);
    EXPECT_EQ(shades[2], 1.0f);
    // The slow-down's tint keeps the difference.
    duel->totalMoney = 100;
    ui->clickSlowDownButton();
    w.frames(1);
    // Both units are tinted now, so they are compared with each other and not with the plain value
    // of 1.
    EXPECT_LT(second->getComponent<SpriteRenderer>()->color.r, first->getComponent<SpriteRenderer>()->color.r);
}

}  // namespace
