#pragma once

#include <box2d/box2d.h>

#include <utility>

#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody_2d.hpp"

// Small conversions between the engine's types and Box2D's, for the physics stage's own files.
namespace wh::box2d {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

inline b2Body* bodyOf(const Rigidbody2D& rb) { return static_cast<b2Body*>(rb.body()); }
// Box2D keeps user data as an integer; the stage stores the collider that owns the fixture there.
inline Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
}

inline Pose2D poseOf(const Transform& t) { return {t.position().xy(), t.rotationZ()}; }

// QueryAABB with a lambda: f(b2Fixture*) returns false to stop.
template <class F>
void queryAabb(b2World& world, const b2AABB& box, F f) {
    struct Callback : b2QueryCallback {
        explicit Callback(F fn) : fn(std::move(fn)) {}
        bool ReportFixture(b2Fixture* fixture) override { return fn(fixture); }
        F fn;
    } callback(std::move(f));
    world.QueryAABB(&callback, box);
}

inline b2AABB shapeAabb(const b2Fixture& f, const b2Transform& xf) {
    b2AABB box;
    f.GetShape()->ComputeAABB(&box, xf, 0);
    return box;
}

}  // namespace wh::box2d
