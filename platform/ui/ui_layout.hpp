#pragma once

#include "platform/core/math.hpp"
#include "platform/render/render_backend.hpp"

namespace wh {

class Canvas;
class GameObject;

// Where one UI element lies: its rect in its own local units and the mapping from those units to screen
// pixels (a scale and an origin, y up; the screen's height flips it to y down). Rotation does not take part
// in layout: UI rects stay upright.
struct UiLayout {
    Vec2 rectMin;
    Vec2 rectSize;
    Vec2 scale{1, 1};
    Vec2 origin;
    float screenHeight = 0;

    // Screen pixels, origin top left, y down.
    RectF screenRect() const;
    // How many screen pixels one canvas unit of this element spans vertically (font sizes follow it).
    float pixelsPerUnit() const { return scale.y < 0 ? -scale.y : scale.y; }
};

// The canvas the object is laid out on: the nearest Canvas on it or above it, or nullptr when it is no UI
// element.
Canvas* canvasOf(const GameObject& object);

// The whole screen in canvas units.
UiLayout canvasLayout(const Canvas& canvas);
// The child's rect inside its parent's, with the child's RectTransform, local position and local scale.
UiLayout childLayout(const UiLayout& parent, const GameObject& child);
// False when the object is not under a canvas.
bool layoutOf(const GameObject& object, UiLayout& out);

// The element's rect in screen pixels (y down); empty when the object is not under a canvas.
RectF screenRectOf(const GameObject& object);

}  // namespace wh
