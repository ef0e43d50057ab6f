#include "platform/physics/physics_stage.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/box2d_util.hpp"

namespace wh {

using namespace box2d;

namespace {

// Box2D's recommended iteration counts; the game's scenes are small.
constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;

PhysicsSettings readSettings(World& world) {
    return PhysicsSettings::fromProject(
        world.projectSettings(), [&world](std::string_view name) { return world.layerIndex(name); },
        (world.options().sceneRoot / "project.json").string());
}

// Every component of the object that takes part in the frame hears of the contact. The count is taken
// first: a hook may add components, which join from the next contact on.
void notify(GameObject& target, GameObject& other, bool trigger) {
    const std::size_t count = target.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = target.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (trigger)
            c->onTriggerEnter(other);
        else
            c->onCollisionEnter(other);
    }
}

// A collider that a hook deactivated or removed since the step reports nothing more.
bool live(const Collider2D& c) { return c.fixture() && c.isActiveAndEnabled() && !c.destroyRequested(); }

}  // namespace

PhysicsStage::PhysicsStage(World& world)
    : settings_(readSettings(world)), book_(settings_), box2d_(toB2(settings_.gravity)) {
    box2d_.SetContactListener(&book_);
    box2d_.SetContactFilter(&book_);
}

// The world frees its objects before its stages, without hooks: the components are gone by now, so the
// b2World goes with everything on it and nobody is told.
PhysicsStage::~PhysicsStage() = default;

void PhysicsStage::fixedStep(World& world, float dt) {
    syncBeforeStep();
    stepStart_.clear();
    for (Rigidbody2D* rb : bodies_) stepStart_.push_back(bodyOf(*rb)->GetTransform());

    box2d_.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);

    writeBack();
    book_.beginOverlaps();
    probeKinematicOverlaps();
    book_.endOverlaps();
    sweepFastBodies();
    book_.finishStep();
    removeOutOfBounds(world);
    dispatch(book_.takeBegun());
}

void PhysicsStage::syncBeforeStep() {
    // A component removed by destroy() leaves the simulation now rather than at the end of the frame, so it
    // takes no part in the frame's remaining steps.
    // Over copies kept between steps, so a steady step allocates nothing.
    scratchBodies_.assign(bodies_.begin(), bodies_.end());
    for (Rigidbody2D* rb : scratchBodies_)
        if (rb->destroyRequested()) bodyDisabled(*rb);
    scratchColliders_.assign(colliders_.begin(), colliders_.end());
    for (Collider2D* c : scratchColliders_)
        if (c->destroyRequested()) colliderDisabled(*c);

    waiting_.clear();
    waiting_.swap(pending_);
    for (Collider2D* c : waiting_)
        if (c->isActiveAndEnabled() && !c->destroyRequested()) ensureAttached(*c);

    // Code (or a moving parent) put the object elsewhere: the body follows, and wakes, because a sleeping
    // body does not look for new contacts.
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = bodyOf(*rb);
        const Pose2D now = poseOf(rb->transform());
        if (now != rb->pose_) {
            b->SetTransform(toB2(now.position), now.rotation * DEG_TO_RAD);
            rb->pose_ = now;
            if (b->GetType() == b2_staticBody)
                wakeAround(b);
            else
                b->SetAwake(true);
        }
        if (rb->pendingForce_ != Vec2{}) {
            // Box2D clears its forces after every step: exactly one step of F·dt/m.
            if (b->GetType() == b2_dynamicBody) b->ApplyForceToCenter(toB2(rb->pendingForce_), true);
            rb->pendingForce_ = {};
        }
    }
    scratchColliders_.assign(colliders_.begin(), colliders_.end());
    for (Collider2D* c : scratchColliders_) {
        if (auto* own = static_cast<b2Body*>(c->ownBody_)) {
            const Pose2D now = poseOf(c->transform());
            if (now != c->ownPose_) {
                own->SetTransform(toB2(now.position), now.rotation * DEG_TO_RAD);
                c->ownPose_ = now;
                wakeAround(own);
            }
        }
        // A child that moved under its body, a new size or scale, a trigger switched: the fixture is rebuilt.
        if (shapeOf(*c) != c->shape_) rebuild(*c);
    }
}

void PhysicsStage::writeBack() {
    for (Rigidbody2D* rb : bodies_) {
        const b2Body* b = bodyOf(*rb);
        if (b->GetType() == b2_staticBody) continue;
        Transform& t = rb->transform();
        t.setPosition({b->GetPosition().x, b->GetPosition().y, t.position().z});
        t.setRotationZ(b->GetAngle() * RAD_TO_DEG);
        // What the transform reads back, not what was written: a parent's rounding is no movement.
        rb->pose_ = poseOf(t);
    }
}

void PhysicsStage::removeOutOfBounds(World& world) {
    if (!settings_.hasBounds) return;
    for (Rigidbody2D* rb : bodies_) {
        if (rb->bodyType != BodyType::Dynamic || rb->gameObject().destroyRequested()) continue;
        if (!settings_.inBounds(fromB2(bodyOf(*rb)->GetPosition()))) world.destroy(&rb->gameObject());
    }
}

void PhysicsStage::dispatch(const std::vector<ColliderPair>& begun) {
    for (const ColliderPair& p : begun) {
        if (!live(*p.a) || !live(*p.b)) continue;
        const bool trigger = p.a->isTrigger || p.b->isTrigger;
        GameObject& a = p.a->gameObject();
        GameObject& b = p.b->gameObject();
        GameObject* bodyA = p.a->attached_ ? &p.a->attached_->gameObject() : nullptr;
        GameObject* bodyB = p.b->attached_ ? &p.b->attached_->gameObject() : nullptr;
        notify(a, b, trigger);
        if (bodyA && bodyA != &a) notify(*bodyA, b, trigger);
        notify(b, a, trigger);
        if (bodyB && bodyB != &b) notify(*bodyB, a, trigger);
    }
}

void PhysicsStage::wakeAround(b2Body* body) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        queryAabb(box2d_, shapeAabb(*f, body->GetTransform()), [body](b2Fixture* other) {
            if (other->GetBody() != body) other->GetBody()->SetAwake(true);
            return true;
        });
}

}  // namespace wh
