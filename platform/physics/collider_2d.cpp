#include "platform/core/world.hpp"
#include "platform/physics/physics_stage.hpp"
#include "platform/physics/rigidbody_2d.hpp"

namespace wh {

// The fixture is made before the next step, once every component of the scene is awake: the body that
// should carry it may stand later in the file, or on this object after this component.
void Collider2D::awake() { stage_ = world().stage<PhysicsStage>(); }

void Collider2D::onEnable() {
    if (stage_) stage_->colliderEnabled(*this);
}

void Collider2D::onDisable() {
    if (stage_) stage_->colliderDisabled(*this);
}

void Collider2D::onDestroy() {
    if (stage_) stage_->colliderDisabled(*this);
}

void Collider2D::onLayerChanged() {
    if (stage_) stage_->colliderLayerChanged(*this);
}

void Collider2D::fieldsChanged() {
    if (stage_) stage_->colliderChanged(*this);
}

}  // namespace wh
