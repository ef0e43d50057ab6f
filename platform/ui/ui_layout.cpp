/*
 * Computes where UI elements land on the screen by climbing to the nearest canvas and composing
 * layouts on the way back down. A layout holds a rect in its own units plus the origin and scale
 * that map those units to pixels. Its y axis grows upward until the final conversion flips it to
 * count from the top.
 */
#include "platform/ui/ui_layout.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace wh {

// The flip swaps the vertical edges and a negative scale can swap either pair, hence min and abs.
// With a screen height of 1080, scale 1 and origin 0, a rect from y 100 to 150 gives edges 980 and
// 930, so top 930 and height 50.
RectF UiLayout::screenRect() const {
    const float x0 = origin.x + scale.x * rectMin.x;
    const float x1 = origin.x + scale.x * (rectMin.x + rectSize.x);
    const float y0 = screenHeight - (origin.y + scale.y * rectMin.y);
    const float y1 = screenHeight - (origin.y + scale.y * (rectMin.y + rectSize.y));
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

// The search starts at the object itself, so a canvas finds itself.
Canvas* canvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parentObject())
        if (auto* canvas = o->getComponent<Canvas>()) return canvas;
    return nullptr;
}

UiLayout canvasLayout(const Canvas& canvas) {
    const Screen& screen = canvas.world().screen();
    const auto* scaler = canvas.getComponent<CanvasScaler>();
    const float factor = scaler ? scaler->scaleFactor() : 1.0f;
    UiLayout l;
    l.scale = {factor, factor};
    // A 3840 by 2160 screen with factor 2 is 1920 by 1080 units.
    l.rectSize = {static_cast<float>(screen.width()) / factor, static_cast<float>(screen.height()) / factor};
    l.screenHeight = static_cast<float>(screen.height());
    return l;
}

UiLayout childLayout(const UiLayout& parent, const GameObject& child) {
    // Without a rect of its own an object fills its parent.
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 pivotAt{0.5f, 0.5f};
    Vec2 sizeDelta;
    Vec2 offset;
    if (const auto* rt = child.getComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivotAt = rt->pivot;
        sizeDelta = rt->size;
        offset = rt->offset;
    }

    const Vec2 lowAnchor{parent.rectMin.x + anchorMin.x * parent.rectSize.x,
                         parent.rectMin.y + anchorMin.y * parent.rectSize.y};
    const Vec2 highAnchor{parent.rectMin.x + anchorMax.x * parent.rectSize.x,
                          parent.rectMin.y + anchorMax.y * parent.rectSize.y};
    // Anchors 0 and 1 in a parent 800 wide with a size of -20 give 780; coinciding anchors leave
    // the size alone.
    const Vec2 size = highAnchor - lowAnchor + sizeDelta;
    const Vec3 local = child.transform().localPosition();
    // The pivot, in the parent's units.
    const Vec2 pivot{lowAnchor.x + (highAnchor.x - lowAnchor.x) * pivotAt.x + offset.x + local.x,
                     lowAnchor.y + (highAnchor.y - lowAnchor.y) * pivotAt.y + offset.y + local.y};
    const Vec3 s = child.transform().localScale();

    UiLayout l;
    l.rectMin = {pivot.x - size.x * pivotAt.x, pivot.y - size.y * pivotAt.y};
    l.rectSize = size;
    // The child's units are the parent's, scaled by the child's scale about its pivot.
    l.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // Keeps the pivot on the same pixel under both scales. With parent scale 1, parent origin 0,
    // pivot 400 and child scale 2, the origin is -400, and -400 + 2 * 400 is 400 again.
    l.origin = {parent.origin.x + parent.scale.x * pivot.x * (1 - s.x),
                parent.origin.y + parent.scale.y * pivot.y * (1 - s.y)};
    l.screenHeight = parent.screenHeight;
    return l;
}

bool layoutOf(const GameObject& object, UiLayout& out) {
    if (const auto* canvas = object.getComponent<Canvas>()) {
        out = canvasLayout(*canvas);
        return true;
    }
    const GameObject* parent = object.parentObject();
    // The recursion leaves the parent's layout in `out`, which the child's then replaces. Running
    // out of parents before a canvas gives false.
    if (!parent || !layoutOf(*parent, out)) return false;
    out = childLayout(out, object);
    return true;
}

RectF screenRectOf(const GameObject& object) {
    UiLayout l;
    return layoutOf(object, l) ? l.screenRect() : RectF{};
}

}  // namespace wh
