#pragma once

#include "platform/core/fields.hpp"
#include "platform/core/math.hpp"
#include "platform/core/world.hpp"

namespace wh {

// A camera's mapping for one frame: where it looks, how many screen pixels a world unit spans, and the
// screen it draws on. Screen pixels have their origin top left, y down; world y points up.
struct CameraView {
    Vec2 centre;
    float pixelsPerUnit = 0;
    Vec2 screen;

    Vec2 toScreen(Vec3 world) const {
        return {(world.x - centre.x) * pixelsPerUnit + screen.x * 0.5f,
                screen.y * 0.5f - (world.y - centre.y) * pixelsPerUnit};
    }
    Vec3 toWorld(Vec2 pixel) const {
        if (pixelsPerUnit <= 0) return {centre.x, centre.y, 0};
        return {centre.x + (pixel.x - screen.x * 0.5f) / pixelsPerUnit,
                centre.y + (screen.y * 0.5f - pixel.y) / pixelsPerUnit, 0};
    }
};

// Orthographic camera centred on its object: orthographicSize is the half-height of the view in world units.
// The view is never rotated: the world is drawn upright whatever the camera object's rotation.
class Camera : public Component {
  public:
    float orthographicSize = 5;
    Color backgroundColor{0.45f, 0.7f, 0.95f, 1};

    void describe(Fields& f) override {
        f.value("orthographicSize", orthographicSize);
        f.value("backgroundColor", backgroundColor);
    }

    // The first active camera of the world (the game has one).
    static Camera* main(World& world) { return world.findObjectOfType<Camera>(); }

    // The mapping for the world's current screen.
    CameraView view() const;

    // Screen pixels have their origin top left, y down.
    Vec2 worldToScreen(Vec3 world) const { return view().toScreen(world); }
    Vec3 screenToWorld(Vec2 screen) const { return view().toWorld(screen); }
};

}  // namespace wh
