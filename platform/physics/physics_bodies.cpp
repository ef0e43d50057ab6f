// The physics stage's bodies and fixtures: which body carries a collider, building and rebuilding
// fixtures, and the mass that a Rigidbody2D asks for.
#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/physics/box2d_util.hpp"
#include "platform/physics/physics_stage.hpp"

namespace wh {

using namespace box2d;

namespace {

// Unity's default material, which the game's feel was tuned with: some friction, no bounce.
constexpr float FRICTION = 0.4f;
// Box2D cannot build a shape without area; a collider scaled to nothing keeps a sliver.
constexpr float MIN_EXTENT = b2_linearSlop;
constexpr float MIN_MASS = 1e-4f;

void addOnce(std::vector<Collider2D*>& list, Collider2D* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

}  // namespace

b2BodyType PhysicsStage::box2dType(const Rigidbody2D& rb) const {
    if (rb.bodyType == BodyType::Static) return b2_staticBody;
    // A frozen body keeps its place against anything that pushes it, and kinematic bodies still hear of
    // triggers through the stage's own overlap probe.
    if (rb.freezeAll || rb.bodyType == BodyType::Kinematic) return b2_kinematicBody;
    return b2_dynamicBody;
}

void PhysicsStage::bodyEnabled(Rigidbody2D& rb) {
    if (rb.body_) return;
    const Pose2D pose = poseOf(rb.transform());
    b2BodyDef def;
    def.type = box2dType(rb);
    def.position = toB2(pose.position);
    def.angle = pose.rotation * DEG_TO_RAD;
    def.gravityScale = rb.gravityScale;
    def.linearDamping = rb.linearDrag;
    def.fixedRotation = rb.freezeRotation;
    def.bullet = rb.bullet;
    if (!rb.freezeAll) {
        def.linearVelocity = toB2(rb.storedVelocity_);
        def.angularVelocity = rb.storedAngularVelocity_ * DEG_TO_RAD;
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = box2d_.CreateBody(&def);
    rb.pose_ = pose;
    rb.storedVelocity_ = {};
    rb.storedAngularVelocity_ = 0;
    bodies_.push_back(&rb);
    applyMass(rb);

    // Colliders below that a static body of their own (or a body further up) carried belong to this one now.
    std::vector<Collider2D*> below;
    rb.gameObject().getComponentsInChildren(below);
    for (Collider2D* c : below)
        if (c->fixture_ && c->attached_ != &rb && homeOf(*c) == &rb) addOnce(pending_, c);
}

void PhysicsStage::bodyDisabled(Rigidbody2D& rb) {
    b2Body* b = bodyOf(rb);
    if (!b) return;
    rb.storedVelocity_ = fromB2(b->GetLinearVelocity());
    rb.storedAngularVelocity_ = b->GetAngularVelocity() * RAD_TO_DEG;
    // Its colliders look for another body before the next step; those that are going away themselves say
    // so in their own onDisable.
    ContactBook::Hold hold(book_);
    for (Collider2D* c : std::vector<Collider2D*>(colliders_)) {
        if (c->attached_ != &rb) continue;
        c->fixture_ = nullptr;
        c->attached_ = nullptr;
        std::erase(colliders_, c);
        addOnce(pending_, c);
    }
    box2d_.DestroyBody(b);
    rb.body_ = nullptr;
    std::erase(bodies_, &rb);
}

void PhysicsStage::bodyFieldsChanged(Rigidbody2D& rb) {
    b2Body* b = bodyOf(rb);
    if (!b) return;
    const b2BodyType type = box2dType(rb);
    if (b->GetType() != type) {
        // Box2D drops the body's contacts when its type changes; those that still touch are the same touch.
        ContactBook::Hold hold(book_);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            book_.holdOverlapsOf(colliderOf(const_cast<b2Fixture*>(f)));
        b->SetType(type);
    }
    if (rb.freezeAll) {
        b->SetLinearVelocity({0, 0});
        b->SetAngularVelocity(0);
    }
    b->SetGravityScale(rb.gravityScale);
    b->SetLinearDamping(rb.linearDrag);
    b->SetFixedRotation(rb.freezeRotation);
    b->SetBullet(rb.bullet);
    applyMass(rb);
    b->SetAwake(true);
}

void PhysicsStage::applyMass(Rigidbody2D& rb) {
    b2Body* b = bodyOf(rb);
    if (b->GetType() != b2_dynamicBody) return;
    // The shapes at density 1 give the centre and the spread of the mass; the total is the component's.
    b->ResetMassData();
    b2MassData data;
    b->GetMassData(&data);
    const float mass = std::max(rb.mass, MIN_MASS);
    if (b->GetFixtureList() && data.mass > 0) {
        data.I *= mass / data.mass;
    } else {
        data.center.SetZero();
        data.I = 0;
    }
    data.mass = mass;
    b->SetMassData(&data);
}

void PhysicsStage::colliderEnabled(Collider2D& c) { addOnce(pending_, &c); }

void PhysicsStage::colliderDisabled(Collider2D& c) {
    std::erase(pending_, &c);
    release(c);
    book_.forget(&c);
}

void PhysicsStage::colliderChanged(Collider2D& c) {
    if (c.fixture_ && shapeOf(c) != c.shape_) rebuild(c);
}

void PhysicsStage::colliderLayerChanged(Collider2D& c) {
    auto* f = static_cast<b2Fixture*>(c.fixture_);
    if (!f) return;
    f->Refilter();
    if (f->GetBody()->GetType() == b2_staticBody)
        wakeAround(f->GetBody());
    else
        f->GetBody()->SetAwake(true);
}

Rigidbody2D* PhysicsStage::homeOf(const Collider2D& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parentObject())
        for (const auto& component : o->components())
            if (auto* rb = componentCast<Rigidbody2D>(component.get()); rb && rb->body_ && !rb->destroyRequested())
                return rb;
    return nullptr;
}

void PhysicsStage::ensureAttached(Collider2D& c) {
    if (c.fixture_ && c.attached_ == homeOf(c)) return;
    if (c.fixture_) {
        ContactBook::Hold hold(book_);
        release(c);
        attach(c);
        return;
    }
    attach(c);
}

void PhysicsStage::attach(Collider2D& c) {
    Rigidbody2D* home = homeOf(c);
    b2Body* body = nullptr;
    if (home) {
        body = bodyOf(*home);
    } else {
        // No Rigidbody2D on the object or above: a static body of its own, which follows the transform.
        const Pose2D pose = poseOf(c.transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = toB2(pose.position);
        def.angle = pose.rotation * DEG_TO_RAD;
        body = box2d_.CreateBody(&def);
        c.ownBody_ = body;
        c.ownPose_ = pose;
    }
    c.attached_ = home;
    c.shape_ = shapeOf(c);

    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (c.shape_.circle) {
        circle.m_p = toB2(c.shape_.centre);
        circle.m_radius = c.shape_.extent.x;
        def.shape = &circle;
    } else {
        box.SetAsBox(c.shape_.extent.x, c.shape_.extent.y, toB2(c.shape_.centre), c.shape_.angle * DEG_TO_RAD);
        def.shape = &box;
    }
    def.density = 1;
    def.friction = FRICTION;
    def.isSensor = c.shape_.sensor;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
    colliders_.push_back(&c);

    if (home) applyMass(*home);
    if (body->GetType() == b2_staticBody)
        wakeAround(body);
    else
        body->SetAwake(true);
}

void PhysicsStage::release(Collider2D& c) {
    if (auto* f = static_cast<b2Fixture*>(c.fixture_)) {
        if (c.ownBody_) {
            box2d_.DestroyBody(static_cast<b2Body*>(c.ownBody_));
        } else {
            f->GetBody()->DestroyFixture(f);
            if (c.attached_) applyMass(*c.attached_);
        }
        std::erase(colliders_, &c);
    }
    c.fixture_ = nullptr;
    c.ownBody_ = nullptr;
    c.attached_ = nullptr;
}

void PhysicsStage::rebuild(Collider2D& c) {
    ContactBook::Hold hold(book_);
    release(c);
    attach(c);
}

ColliderShape PhysicsStage::shapeOf(const Collider2D& c) const {
    // The collider's offset carried up the hierarchy in local terms to the body's object, whose own pose is
    // the body's: composing locals keeps the result exactly the same while nothing below the body moves.
    const Transform* bodyTransform = c.attached_ ? &c.attached_->transform() : &c.transform();
    Vec2 p = c.offset;
    float angle = 0;
    for (const Transform* t = &c.transform(); t && t != bodyTransform; t = t->parent()) {
        const Vec3 s = t->localScale();
        p = rotateDegrees({p.x * s.x, p.y * s.y}, t->localRotationZ()) + t->localPosition().xy();
        angle += t->localRotationZ();
    }
    const Vec3 bodyScale = bodyTransform->lossyScale();
    const Vec3 scale = c.transform().lossyScale();
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);

    ColliderShape shape;
    shape.extent = {MIN_EXTENT, MIN_EXTENT};
    shape.sensor = c.isTrigger;
    shape.centre = {p.x * bodyScale.x, p.y * bodyScale.y};
    shape.angle = angle;
    if (const auto* circle = componentCast<const CircleCollider2D>(&c)) {
        shape.circle = true;
        shape.extent = {std::max(MIN_EXTENT, circle->radius * std::max(sx, sy)), 0};
    } else if (const auto* box = componentCast<const BoxCollider2D>(&c)) {
        shape.extent = {std::max(MIN_EXTENT, box->size.x * 0.5f * sx), std::max(MIN_EXTENT, box->size.y * 0.5f * sy)};
    }
    return shape;
}

}  // namespace wh
