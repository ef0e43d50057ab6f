#pragma once

#include <string>
#include <vector>

#include "platform/core/operations.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

// Small display components that show the player what the battle's state already says: which letters of
// the word are typed and which key comes next, that the slow-down is on, how hurt the castle is, and which
// purchase the purse cannot pay. They only read the game's state and change looks, never the state.
namespace wh {

class Castle;
class GameManager;
class KeyboardButton;
class SpriteRenderer;

// On a rich-text label over the word plate: the target's word with its typed letters in their own colour,
// bold and underlined, so the player sees the progress inside the word itself.
class WordProgress : public Component {
  public:
    Ref<GameManager> gameManager;
    Color typedColor{0.1f, 0.5f, 0.15f, 1};
    Color restColor{0.13f, 0.09f, 0.06f, 1};

    void describe(Fields& f) override;
    void start() override;
    void update() override;

  private:
    Ref<Text> label_;
    std::u16string shownWord_;
    std::int32_t shownChar_ = -1;
};

// The aim marker's own look: it hangs above the target's head (its "FloatingGoldPoint") rather than on the
// aim point inside its body, so the target stays in sight.
class TargetMarker : public Component {
  public:
    Ref<GameManager> gameManager;
    float lift = 0.15f;

    void describe(Fields& f) override;
    void start() override;
    void update() override;
};

// Marks the key of the next letter on the on-screen keyboard shown: another face and a tint.
class NextKeyHint : public Component {
  public:
    Ref<GameManager> gameManager;
    Asset<Sprite> hintSprite;
    Color hintColor{1, 0.92f, 0.6f, 1};

    void describe(Fields& f) override;
    void start() override;
    void update() override;

  private:
    struct Key {
        Ref<KeyboardButton> button;
        Ref<Image> image;
        std::string sends;
        Asset<Sprite> face;
        Color color;
        bool marked = false;
    };
    std::vector<Key> keys_;
};

// Every other unit is drawn a shade darker, so a bunch of the same kind reads as several bodies, not one blot.
class UnitVariety : public Component {
  public:
    float darkerShade = 0.8f;
    float shade = 1;  // the one this unit got

    void describe(Fields& f) override {
        f.value("darkerShade", darkerShade);
        f.value("shade", shade);
    }
    void start() override;

  private:
    bool numbered_ = false;
};

// While the slow-down lasts, every enemy is drawn in an icy tint; when it ends they get their colours back.
class SlowTint : public Component {
  public:
    Ref<Castle> castle;
    Color tint{0.55f, 0.78f, 1.0f, 1};

    void describe(Fields& f) override;
    void start() override;
    void update() override;

  private:
    bool tinted_ = false;
    std::vector<SpriteRenderer*> renderers_;
};

// On the castle: cracks, then fire, then ruins as its hit points fall; each stage is a child object shown
// from its share of the hit points down (the last one at 0).
class CastleDamage : public Component {
  public:
    Ref<Castle> castle;
    std::vector<Ref<GameObject>> stages;
    std::vector<float> fromShare;  // stage i shows while hit points ÷ maximum ≤ fromShare[i]
    Color ruinedColor{0.55f, 0.5f, 0.48f, 1};

    void describe(Fields& f) override;
    void start() override;
    void update() override;

  private:
    int shown_ = -1;
};

// On a button: its face greys out and its price turns red while the purse holds less than the price shown
// on `priceLabel` (the first number in its text). The button itself stays as it was.
class AffordableLook : public Component {
  public:
    Ref<GameManager> gameManager;
    Ref<Text> priceLabel;
    Color shortFace{0.6f, 0.6f, 0.62f, 1};
    Color shortPrice{1, 0.45f, 0.4f, 1};

    void describe(Fields& f) override;
    void start() override;
    void update() override;

  private:
    Ref<Image> face_;
    Color faceColor_;
    Color priceColor_;
    int state_ = -1;  // 0 affordable, 1 short
};

}  // namespace wh
