#pragma once

#include <cstdint>
#include <vector>

namespace wh {

class Component;
class GameObject;
class World;

// Tells cheaply whether what a frame would draw can differ from what was drawn last. What happens to the
// scene through methods (objects made, freed, shown, hidden, reparented; components enabled; transforms
// written; the screen resized) is counted by SceneRevision. What happens to drawn components through their
// public fields (a label's text, a sprite's colour, a bar's fill) cannot be counted, so the watch keeps a
// digest of those fields for every drawn component of the active scene and compares it: a few words per
// component, no scene walk, no layout, no draw list.
//
// The digests are taken on the first frame after a drawn one and only compared from the frame after that,
// so a still picture is recognised from its second unchanged frame on.
class PictureWatch {
  public:
    // Call once in every frame before it is drawn: true when it would show exactly the last frame drawn,
    // given that every frame for which this said false was drawn.
    bool unchanged(World& world);

    // Components watched by field digest (for tests).
    std::size_t watched() const { return watched_.size(); }

  private:
    enum class Kind : std::uint8_t {
        SpriteRenderer,
        TextWorld,
        Camera,
        Text,
        Image,
        PanelGroup,
        Button,
        Canvas,
        CanvasScaler,
        RectTransform
    };
    struct Watched {
        Component* component = nullptr;
        Kind kind = Kind::SpriteRenderer;
        std::uint64_t digest = 0;
    };
    static std::uint64_t digest(const Watched& w);
    void collect(GameObject& object);

    std::vector<Watched> watched_;
    std::uint64_t structure_ = 0;  // SceneRevision counts the digests belong to
    std::uint64_t motion_ = 0;
    bool digestsValid_ = false;
    std::uint64_t listStructure_ = 0;  // the structure count the list was gathered at
    bool listValid_ = false;
};

}  // namespace wh
