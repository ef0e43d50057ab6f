/*
 * Works out world positions, z rotations and scales by recursing up the parent chain on each call;
 * no world value is stored, so a change to a parent shows in its descendants at once. The setters
 * for world values go the inverse way to find the local value to keep. Each change is reported to
 * SceneRevision.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace wh {

// Scales, then turns, then shifts. With scale 2, a rotation of 180 and the origin at x 5, local x
// 1 becomes 2, then -2, then 3.
Vec3 Transform::transformPoint(Vec3 local) const {
    const Vec3 scale = lossyScale();
    const Vec2 turned = rotateDegrees({local.x * scale.x, local.y * scale.y}, rotationZ());
    const Vec3 origin = position();
    return {origin.x + turned.x, origin.y + turned.y, origin.z + local.z * scale.z};
}

// Undoes transformPoint() in reverse order. An axis scaled to 0 puts every local value at one
// point, so it has no inverse and yields 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 origin = position();
    const Vec3 scale = lossyScale();
    const Vec2 turned = rotateDegrees({world.x - origin.x, world.y - origin.y}, -rotationZ());
    auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safeDiv(turned.x, scale.x), safeDiv(turned.y, scale.y), safeDiv(world.z - origin.z, scale.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    SceneRevision::moved();
}

float Transform::rotationZ() const { return parent_ ? parent_->rotationZ() + localEuler_.z : localEuler_.z; }

void Transform::setRotationZ(float worldDegrees) {
    localEuler_.z = parent_ ? worldDegrees - parent_->rotationZ() : worldDegrees;
    SceneRevision::moved();
}

Vec3 Transform::eulerAngles() const { return {localEuler_.x, localEuler_.y, normaliseDegrees(rotationZ())}; }

void Transform::setEulerAngles(Vec3 worldDegrees) {
    localEuler_.x = worldDegrees.x;
    localEuler_.y = worldDegrees.y;
    SceneRevision::moved();
    setRotationZ(worldDegrees.z);
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec3 Transform::right() const {
    const Vec2 r = rotateDegrees({1, 0}, rotationZ());
    return {r.x, r.y, 0};
}

Vec3 Transform::up() const {
    const Vec2 u = rotateDegrees({0, 1}, rotationZ());
    return {u.x, u.y, 0};
}

void Transform::translate(Vec3 delta, Space space) {
    if (space == Space::World) {
        setPosition(position() + delta);
        return;
    }
    // The delta is turned but not scaled, so a step of 1 is one world unit even under a parent
    // scaled by 2.
    const Vec2 turned = rotateDegrees({delta.x, delta.y}, rotationZ());
    setPosition(position() + Vec3{turned.x, turned.y, delta.z});
}

void Transform::rotate(Vec3 eulerDegrees) {
    localEuler_.x += eulerDegrees.x;
    localEuler_.y += eulerDegrees.y;
    localEuler_.z += eulerDegrees.z;
    SceneRevision::moved();
}

// Only cuts the link: the local values stay and the owner is not told, so this alone does not list
// the object among the world's roots.
void Transform::detachFromParent() {
    if (!parent_) return;
    SceneRevision::structureChanged();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isChildOf(*this))) return;  // no cycles
    // World values are computed through parent_, so they have to be read before the link changes.
    const Vec3 worldPos = position();
    const float worldRot = rotationZ();
    const Vec3 worldScale = lossyScale();
    detachFromParent();
    SceneRevision::structureChanged();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotationZ(worldRot);
        const Vec3 p = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A parent scale of 0 cannot be divided out, so the world value is kept as it is.
        // Otherwise a world scale of 3 under a parent of 2 becomes 1.5.
        auto safeDiv = [](float v, float s) { return s == 0 ? v : v / s; };
        localScale_ = {safeDiv(worldScale.x, p.x), safeDiv(worldScale.y, p.y), safeDiv(worldScale.z, p.z)};
        SceneRevision::moved();
    }
    owner_->hierarchyChanged();
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Follows the first child of each name and does not turn back: if two children are called A and
// only the second has a B, A/B finds nothing. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_) {
            if (c->owner_->name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace wh
