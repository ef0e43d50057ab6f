#pragma once

#include "platform/core/fields.hpp"
#include "platform/core/math.hpp"
#include "platform/core/world.hpp"

namespace wh {

// Orthographic camera centred on its object: orthographicSize is the half-height of the view in world units.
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

    // Screen pixels have their origin top left, y down.
    Vec2 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec2 screen) const;
};

}  // namespace wh
