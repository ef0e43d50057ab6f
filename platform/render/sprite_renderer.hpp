#pragma once

#include "platform/core/fields.hpp"
#include "platform/render/sprite.hpp"

namespace wh {

// Draws a sprite centred on its object, in world units: `size` is the sprite's size at scale 1 (a zero
// height follows the art's aspect). Higher sorting orders are drawn later, over lower ones.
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
};

}  // namespace wh
