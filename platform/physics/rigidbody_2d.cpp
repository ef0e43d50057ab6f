/*
 * Connects a rigid body component to the physics stage and to its Box2D body, when it has one.
 * Enabling, disabling and field changes are passed to the stage, which awake must have looked up
 * first; without a stage those hooks do nothing. Velocities are read from and written to the live
 * body, or to stored values while there is none. Forces wait for the next step, while impulses act
 * at once.
 */
#include "platform/physics/rigidbody_2d.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/physics/box2d_util.hpp"
#include "platform/physics/physics_stage.hpp"

namespace wh {

using namespace box2d;

void Rigidbody2D::describe(Fields& f) {
    f.value("bodyType", bodyType);
    f.value("gravityScale", gravityScale);
    f.value("mass", mass);
    f.value("linearDrag", linearDrag);
    f.value("freezeRotation", freezeRotation);
    f.value("freezeAll", freezeAll);
    f.value("bullet", bullet);
    // Live state: dumps read it from the body; a scene file or a script that names it sets it.
    Vec2 v = velocity();
    // The count rises only if the source named the field, so an absent velocity is not written
    // back. freezeAll was read above: when it is true, setVelocity ignores a velocity from the
    // same source.
    std::size_t before = f.taken();
    f.value("velocity", v);
    if (f.mode() == Fields::Mode::Read && f.taken() > before) setVelocity(v);
    float w = angularVelocity();
    before = f.taken();
    f.value("angularVelocity", w);
    if (f.mode() == Fields::Mode::Read && f.taken() > before) setAngularVelocity(w);
}

void Rigidbody2D::operations(Operations& o) {
    o.add("addForce", &Rigidbody2D::addForce);
    o.add("setVelocity", &Rigidbody2D::setVelocity);
    o.add("setFreezeAll", &Rigidbody2D::setFreezeAll);
    o.add("setBodyType", &Rigidbody2D::setBodyType);
}

void Rigidbody2D::awake() { stage_ = world().stage<PhysicsStage>(); }

void Rigidbody2D::onEnable() {
    if (stage_) stage_->bodyEnabled(*this);
}

void Rigidbody2D::onDisable() {
    if (stage_) stage_->bodyDisabled(*this);
}

void Rigidbody2D::onDestroy() {
    // The stage's syncBeforeStep may already have disabled a component marked for destruction, so
    // this can be a repeated call.
    if (stage_) stage_->bodyDisabled(*this);
}

void Rigidbody2D::fieldsChanged() {
    if (stage_) stage_->bodyFieldsChanged(*this);
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Force) {
        // Handed to Box2D just before the next step, which clears it after.
        pendingForce_ = pendingForce_ + force;
        return;
    }
    // Plain forces skip this test; syncBeforeStep drops them if the body is not dynamic by then.
    if (freezeAll || bodyType != BodyType::Dynamic) return;
    // Without a body the impulse is divided by the mass here: 6 on a mass of 2 adds 3 to the
    // stored velocity. The floor on the mass avoids division by zero.
    if (b2Body* b = bodyOf(*this))
        b->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        storedVelocity_ = storedVelocity_ + force * (1.0f / std::max(mass, 1e-4f));
}

Vec2 Rigidbody2D::velocity() const {
    const b2Body* b = bodyOf(*this);
    return b ? fromB2(b->GetLinearVelocity()) : storedVelocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (freezeAll) return;
    if (b2Body* b = bodyOf(*this))
        b->SetLinearVelocity(toB2(v));
    else
        storedVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
    const b2Body* b = bodyOf(*this);
    return b ? b->GetAngularVelocity() * RAD_TO_DEG : storedAngularVelocity_;
}

// Degrees outside, radians in Box2D; the stored value stays in degrees, so only the body's branch
// converts.
void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (freezeAll) return;
    if (b2Body* b = bodyOf(*this))
        b->SetAngularVelocity(degreesPerSecond * DEG_TO_RAD);
    else
        storedAngularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::setFreezeAll(bool freeze) {
    freezeAll = freeze;
    if (freeze) {
        // Otherwise a body created after unfreezing could start with the velocity from before the
        // freeze.
        storedVelocity_ = {};
        storedAngularVelocity_ = 0;
    }
    if (stage_) stage_->bodyFieldsChanged(*this);
}

void Rigidbody2D::setBodyType(BodyType type) {
    // Set before the stage is told, because the stage is handed only the component and reads the
    // type from it.
    bodyType = type;
    if (stage_) stage_->bodyFieldsChanged(*this);
}

}  // namespace wh
