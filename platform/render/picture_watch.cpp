#include "platform/render/picture_watch.hpp"

#include <cstring>
#include <string>

#include "platform/core/scene_revision.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/panel_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace wh {

namespace {

// One multiply-add a word: each step is a bijection of the state for a given word, so two digests of the
// same component that differ in its last word always differ, and any other difference makes them equal
// only by a 64-bit coincidence. Cheap, since every drawn component is digested in every still frame.
struct Digest {
    std::uint64_t state = 0x9e3779b97f4a7c15ull;

    void word(std::uint64_t v) { state = state * 0x100000001b3ull + v; }
    void number(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        word(bits);
    }
    void number(int v) { word(static_cast<std::uint32_t>(v)); }
    void flag(bool v) { word(v ? 1 : 0); }
    void pointer(const void* p) { word(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void vec(Vec2 v) { number(v.x), number(v.y); }
    void color(Color c) { number(c.r), number(c.g), number(c.b), number(c.a); }
    void text(const std::string& s) {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (unsigned char ch : s) h = (h ^ ch) * 0x100000001b3ull;
        word(h), word(s.size());
    }
    template <class E>
    void choice(E e) {
        word(static_cast<std::uint64_t>(e));
    }
};

}  // namespace

// Every public field of each drawn kind, whether or not today's drawing reads it: a field missed here
// would leave a change on screen undrawn, a field too many only costs a redraw.
std::uint64_t PictureWatch::digest(const Watched& w) {
    Digest d;
    d.choice(w.kind);
    switch (w.kind) {
        case Kind::SpriteRenderer: {
            const auto& s = *static_cast<const SpriteRenderer*>(w.component);
            d.pointer(s.sprite.get()), d.color(s.color), d.number(s.sortingOrder), d.flag(s.flipX), d.flag(s.flipY);
            d.vec(s.size), d.vec(s.pivot);
            break;
        }
        case Kind::TextWorld: {
            const auto& t = *static_cast<const TextWorld*>(w.component);
            d.text(t.text), d.color(t.color), d.number(t.characterSize), d.number(t.sortingOrder), d.flag(t.bold);
            d.choice(t.anchor);
            break;
        }
        case Kind::Camera: {
            const auto& c = *static_cast<const Camera*>(w.component);
            d.number(c.orthographicSize), d.color(c.backgroundColor);
            break;
        }
        case Kind::Text: {
            const auto& t = *static_cast<const Text*>(w.component);
            d.text(t.text), d.number(t.fontSize), d.color(t.color), d.choice(t.alignment), d.flag(t.wrap);
            d.flag(t.bold), d.flag(t.bestFit), d.color(t.outlineColor), d.number(t.outlineWidth), d.flag(t.richText);
            break;
        }
        case Kind::Image: {
            const auto& i = *static_cast<const Image*>(w.component);
            d.pointer(i.sprite.get()), d.color(i.color), d.choice(i.fillMethod), d.number(i.fillAmount);
            d.flag(i.raycastTarget);
            break;
        }
        case Kind::PanelGroup: {
            const auto& g = *static_cast<const PanelGroup*>(w.component);
            d.number(g.alpha), d.flag(g.blocksInput), d.flag(g.interactable);
            break;
        }
        case Kind::Button: {
            const auto& b = *static_cast<const Button*>(w.component);
            d.flag(b.interactable), d.flag(b.pressed()), d.color(b.pressedTint), d.color(b.disabledTint);
            break;
        }
        case Kind::Canvas:
            d.number(static_cast<const Canvas*>(w.component)->sortOrder);
            break;
        case Kind::CanvasScaler: {
            const auto& s = *static_cast<const CanvasScaler*>(w.component);
            d.vec(s.referenceResolution), d.number(s.match);
            break;
        }
        case Kind::RectTransform: {
            const auto& r = *static_cast<const RectTransform*>(w.component);
            d.vec(r.anchorMin), d.vec(r.anchorMax), d.vec(r.pivot), d.vec(r.size), d.vec(r.offset);
            break;
        }
    }
    return d.state;
}

void PictureWatch::collect(GameObject& object) {
    // What is inactive draws nothing, and showing it counts as a change of structure.
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        Kind kind{};
        if (componentCast<SpriteRenderer>(c))
            kind = Kind::SpriteRenderer;
        else if (componentCast<RectTransform>(c))
            kind = Kind::RectTransform;
        else if (componentCast<Image>(c))
            kind = Kind::Image;
        else if (componentCast<Text>(c))
            kind = Kind::Text;
        else if (componentCast<PanelGroup>(c))
            kind = Kind::PanelGroup;
        else if (componentCast<Button>(c))
            kind = Kind::Button;
        else if (componentCast<TextWorld>(c))
            kind = Kind::TextWorld;
        else if (componentCast<Canvas>(c))
            kind = Kind::Canvas;
        else if (componentCast<CanvasScaler>(c))
            kind = Kind::CanvasScaler;
        else if (componentCast<Camera>(c))
            kind = Kind::Camera;
        else
            continue;
        watched_.push_back({c, kind, 0});
    }
    for (Transform* child : object.transform().children()) collect(child->gameObject());
}

bool PictureWatch::unchanged(World& world) {
    const bool sameScene = SceneRevision::structure == structure_;
    if (!sameScene || SceneRevision::motion != motion_) {
        // Something moved or the scene changed: this frame is drawn, and the digests taken now would be of
        // a picture not yet shown.
        structure_ = SceneRevision::structure;
        motion_ = SceneRevision::motion;
        digestsValid_ = false;
        return false;
    }
    if (!digestsValid_) {
        // The first frame since the last change: the digests are taken of the picture this frame draws.
        // The list itself holds as long as the structure does: nothing it points to was freed.
        if (!listValid_ || listStructure_ != structure_) {
            watched_.clear();
            for (GameObject* root : world.roots()) collect(*root);
            listStructure_ = structure_;
            listValid_ = true;
        }
        for (Watched& w : watched_) w.digest = digest(w);
        digestsValid_ = true;
        return false;
    }
    bool same = true;
    // The components lie all over the heap and the caches are cold after a frame's sleep: asking for the
    // next few ahead lets their misses overlap.
    constexpr std::size_t AHEAD = 6;
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        if (i + AHEAD < watched_.size()) {
            // The fields follow the component's own bookkeeping, a cache line or two in.
            const char* ahead = reinterpret_cast<const char*>(watched_[i + AHEAD].component);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        Watched& w = watched_[i];
        const std::uint64_t now = digest(w);
        if (now != w.digest) {
            w.digest = now;
            same = false;
        }
    }
    return same;
}

}  // namespace wh
