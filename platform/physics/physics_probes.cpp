// The contacts Box2D does not make: kinematic bodies against static and kinematic ones, and touches that
// begin and end between two steps.
#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <limits>

#include "platform/physics/box2d_util.hpp"
#include "platform/physics/physics_stage.hpp"

namespace wh {

using namespace box2d;

namespace {

// True when Box2D itself keeps a to stop at b (its continuous collision): then a sweep has nothing to add.
bool box2dCatches(const b2Fixture* a, const b2Fixture* b) {
    if (a->IsSensor() || b->IsSensor()) return false;
    const bool dynamicA = a->GetBody()->GetType() == b2_dynamicBody;
    const bool dynamicB = b->GetBody()->GetType() == b2_dynamicBody;
    if (dynamicA != dynamicB) return true;
    return dynamicA && (a->GetBody()->IsBullet() || b->GetBody()->IsBullet());
}

float smallestExtent(const b2Body& body) {
    float smallest = std::numeric_limits<float>::max();
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const b2AABB box = shapeAabb(*f, body.GetTransform());
        smallest = std::min({smallest, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y});
    }
    return smallest;
}

b2Sweep sweepOf(const b2Transform& from, const b2Transform& to) {
    b2Sweep s;
    s.localCenter.SetZero();
    s.c0 = from.p;
    s.c = to.p;
    s.a0 = from.q.GetAngle();
    s.a = to.q.GetAngle();
    s.alpha0 = 0;
    return s;
}

bool overlap(const b2Fixture& a, const b2Transform& xfA, const b2Fixture& b, const b2Transform& xfB) {
    return b2TestOverlap(a.GetShape(), 0, b.GetShape(), 0, xfA, xfB);
}

}  // namespace

void PhysicsStage::probeKinematicOverlaps() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = bodyOf(*rb);
        if (body->GetType() != b2_kinematicBody) continue;
        const b2Transform& xf = body->GetTransform();
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* self = colliderOf(f);
            queryAabb(box2d_, shapeAabb(*f, xf), [&](b2Fixture* other) {
                const b2Body* otherBody = other->GetBody();
                // Dynamic partners are Box2D's own business.
                if (otherBody == body || otherBody->GetType() == b2_dynamicBody) return true;
                Collider2D* partner = colliderOf(other);
                if (book_.layersCollide(*self, *partner) && overlap(*f, xf, *other, otherBody->GetTransform()))
                    book_.noteOverlap(self, partner);
                return true;
            });
        }
    }
}

void PhysicsStage::sweepFastBodies() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        const Rigidbody2D& rb = *bodies_[i];
        b2Body* body = bodyOf(rb);
        if (body->GetType() == b2_staticBody || !body->GetFixtureList()) continue;
        const b2Transform from = stepStart_[i];
        const b2Transform to = body->GetTransform();
        const float moved = b2Distance(from.p, to.p);
        if (moved <= 0) continue;
        // A body that moves less than half its own size per step cannot step over anything.
        if (!rb.bullet && moved <= 0.5f * smallestExtent(*body)) continue;

        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* self = colliderOf(f);
            b2AABB path;
            path.Combine(shapeAabb(*f, from), shapeAabb(*f, to));
            queryAabb(box2d_, path, [&](b2Fixture* other) {
                const b2Body* otherBody = other->GetBody();
                if (otherBody == body || box2dCatches(f, other)) return true;
                Collider2D* partner = colliderOf(other);
                if (!book_.layersCollide(*self, *partner)) return true;
                const b2Transform& at = otherBody->GetTransform();
                // Touching at either end is seen by Box2D or by the overlap probe, now or a step ago.
                if (overlap(*f, to, *other, at) || overlap(*f, from, *other, at)) return true;
                b2TOIInput input;
                input.proxyA.Set(f->GetShape(), 0);
                input.proxyB.Set(other->GetShape(), 0);
                input.sweepA = sweepOf(from, to);
                input.sweepB = sweepOf(at, at);
                input.tMax = 1;
                b2TOIOutput output;
                b2TimeOfImpact(&output, &input);
                if (output.state == b2TOIOutput::e_touching) book_.notePassage(self, partner);
                return true;
            });
        }
    }
}

}  // namespace wh
