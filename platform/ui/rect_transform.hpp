#pragma once

#include "platform/core/fields.hpp"

namespace wh {

class ComponentRegistry;

// A UI element's rect in canvas units, laid out in its parent's rect as a RectTransform is: anchors are
// fractions of the parent rect from its bottom left, `size` is what the rect adds to the span of its anchors
// and `offset` places its pivot away from the anchors' pivot point. The object's local position adds to
// the offset and its local scale scales the rect (and everything below it) about the pivot.
//
// An object under a canvas that has no RectTransform fills its parent, so grouping objects need no rect.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size;
    Vec2 offset;

    void describe(Fields& f) override {
        f.value("anchorMin", anchorMin);
        f.value("anchorMax", anchorMax);
        f.value("pivot", pivot);
        f.value("size", size);
        f.value("offset", offset);
    }
};

// Adds the "rect" key of object entries: the RectTransform's fields as one JSON object. A copy of a template
// may name some of them again to override the template's.
void registerRectKey(ComponentRegistry& registry);

}  // namespace wh
