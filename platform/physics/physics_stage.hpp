#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "platform/core/frame_stage.hpp"
#include "platform/physics/contact_book.hpp"
#include "platform/physics/physics_settings.hpp"
#include "platform/physics/rigidbody_2d.hpp"

namespace wh {

class World;

// Owns the Box2D world. Each fixed step: colliders waiting for a body get their fixtures, bodies follow
// transforms that code moved, Box2D steps, moving bodies write their pose back, the contacts Box2D cannot
// see are probed, bodies out of bounds are destroyed, and only then are the contacts dispatched, so no hook
// ever runs while Box2D is locked.
//
// Box2D makes no contacts between kinematic and static bodies, nor between two kinematic ones. Kinematic
// bodies stay real Box2D kinematic bodies, because that is what they mean (they push dynamic bodies and
// are never pushed); after each step the stage tests their shapes against the static and kinematic shapes
// they overlap and reports what is new. A frozen body is the same kind of case: it becomes kinematic with
// no velocity while frozen, so dynamic bodies meet it as an immovable wall and it still hears of triggers.
//
// Box2D's continuous collision skips sensors, so a small fast body can step over a thin trigger. After each
// step a body that moved more than half its own smallest extent (or one marked bullet) sweeps its shapes
// along the step's path; a shape that it touched on the way, but overlaps neither at the start nor at the
// end, is a touch of its own. Those that it overlaps at the end are left to Box2D and the kinematic probe.
class PhysicsStage : public FrameStage {
  public:
    explicit PhysicsStage(World& world);
    ~PhysicsStage() override;

    void fixedStep(World& world, float dt) override;

    const PhysicsSettings& settings() const { return settings_; }
    b2World& box2d() { return box2d_; }

    // What the components tell the stage.
    void bodyEnabled(Rigidbody2D& rb);
    void bodyDisabled(Rigidbody2D& rb);
    void bodyFieldsChanged(Rigidbody2D& rb);
    void colliderEnabled(Collider2D& c);
    void colliderDisabled(Collider2D& c);
    void colliderChanged(Collider2D& c);
    void colliderLayerChanged(Collider2D& c);

  private:
    void syncBeforeStep();
    void writeBack();
    void probeKinematicOverlaps();
    void sweepFastBodies();
    void removeOutOfBounds(World& world);
    void dispatch(const std::vector<ColliderPair>& begun);

    Rigidbody2D* homeOf(const Collider2D& c) const;
    void ensureAttached(Collider2D& c);
    void attach(Collider2D& c);
    void release(Collider2D& c);
    void rebuild(Collider2D& c);
    ColliderShape shapeOf(const Collider2D& c) const;
    void applyMass(Rigidbody2D& rb);
    b2BodyType box2dType(const Rigidbody2D& rb) const;
    void wakeAround(b2Body* body);

    PhysicsSettings settings_;
    ContactBook book_;
    b2World box2d_;
    std::vector<Rigidbody2D*> bodies_;    // with a live body, in the order they got it
    std::vector<Collider2D*> colliders_;  // with a fixture, in the order they got it
    std::vector<Collider2D*> pending_;    // enabled, to be given a fixture before the next step
    std::vector<Rigidbody2D*> scratchBodies_;
    std::vector<Collider2D*> scratchColliders_;
    std::vector<Collider2D*> waiting_;
    std::vector<b2Transform> stepStart_;  // bodies_' poses when the step began
};

}  // namespace wh
