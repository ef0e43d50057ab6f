#pragma once

#include "platform/core/fields.hpp"
#include "platform/render/sprite.hpp"

namespace wh {

class RenderBackend;
struct CameraView;

// Draws a sprite on its object, in world units: `size` is the sprite's size at scale 1 (a zero height
// follows the art's aspect). Higher sorting orders are drawn later, over lower ones. The pivot is the point
// of the art that sits on the object's position, 0..1 of the size from the bottom left as world y points
// up: (0.5, 0.5) centres the art, (0.5, 0) stands it on the position. Flips, and negative scales, mirror
// the art about the pivot; the object's rotation about z turns it about the pivot.
class SpriteRenderer : public Component {
  public:
    Asset<Sprite> sprite;
    Color color;
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    Vec2 size{1, 0};
    Vec2 pivot{0.5f, 0.5f};

    void describe(Fields& f) override {
        f.asset("sprite", sprite);
        f.value("color", color);
        f.value("sortingOrder", sortingOrder);
        f.value("flipX", flipX);
        f.value("flipY", flipY);
        f.value("size", size);
        f.value("pivot", pivot);
    }
    // Width and height in world units before the transform's scale.
    Vec2 worldSize() const {
        if (size.y > 0 || !sprite) return size;
        return {size.x, size.x / sprite->aspect()};
    }
    // Submits the sprite as the object's transform places it; nothing when it is invisible or off screen.
    void draw(RenderBackend& backend, const CameraView& view);
};

}  // namespace wh
