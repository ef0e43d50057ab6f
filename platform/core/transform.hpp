#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/scene_revision.hpp"

namespace wh {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of an object relative to its parent, and the hierarchy itself.
// The world is 2D: world rotation composes about z only; x and y angles are kept as set, for callers that
// read local angles back, but they do not turn anything.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        SceneRevision::moved();
    }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) {
        localEuler_ = e;
        SceneRevision::moved();
    }
    float localRotationZ() const { return localEuler_.z; }
    void setLocalRotationZ(float degrees) {
        localEuler_.z = degrees;
        SceneRevision::moved();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        SceneRevision::moved();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    // World rotation about z in degrees (not folded into a range).
    float rotationZ() const;
    void setRotationZ(float worldDegrees);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 worldDegrees);
    Vec3 lossyScale() const;

    // The own axes in world space.
    Vec3 right() const;
    Vec3 up() const;
    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees);

    // Maps between this transform's local space and world space (points, not directions).
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as reparenting in the editor does.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    int siblingIndex() const;
    Transform* root();

    // A descendant by a path of names relative to this transform ("Mortar_Head/SpawnPoint"); inactive
    // objects included. Returns nullptr when nothing matches.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

  private:
    friend class World;
    friend class GameObject;
    void detachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace wh
