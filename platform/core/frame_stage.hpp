#pragma once

#include <optional>

#include "platform/core/math.hpp"

namespace wh {

class GameObject;
class World;

// A subsystem's places in the frame (physics, UI events, animation, drawing). Each is called at its
// point of World::tick; a stage does nothing at the points it does not override.
class FrameStage {
  public:
    virtual ~FrameStage() = default;
    // After the frame's input was taken in and before any start().
    virtual void beginFrame(World&) {}
    // Once per fixed step, after every component's fixedUpdate(): simulate and dispatch contacts.
    virtual void fixedStep(World&, float /*dt*/) {}
    // Pointer presses and releases become clicks.
    virtual void uiEvents(World&) {}
    // After update(): advance by scaled time and fire events.
    virtual void animate(World&, float /*dt*/) {}
    virtual void render(World&) {}
    // After the end-of-frame flush.
    virtual void endFrame(World&) {}
    // Where a press must land, in screen pixels, to hit this UI element; nullopt when the stage does not
    // lay the object out.
    virtual std::optional<Vec2> screenPointOf(World&, GameObject&) { return std::nullopt; }
};

}  // namespace wh
