#pragma once

#include "platform/core/fields.hpp"
#include "platform/core/operations.hpp"

namespace wh {

enum class BodyType { Dynamic, Kinematic, Static };
WH_ENUM_NAMES(BodyType, {BodyType::Dynamic, "dynamic"}, {BodyType::Kinematic, "kinematic"},
              {BodyType::Static, "static"});

enum class ForceMode2D { Force, Impulse };
WH_ENUM_NAMES(ForceMode2D, {ForceMode2D::Force, "force"}, {ForceMode2D::Impulse, "impulse"});

class PhysicsStage;

// A world pose as the physics stage last saw it on a transform: a change means code moved the object.
struct Pose2D {
    Vec2 position;
    float rotation = 0;  // degrees
    friend bool operator==(const Pose2D&, const Pose2D&) = default;
};

// The shape the stage last built for a collider, in its body's frame: a change rebuilds the fixture.
struct ColliderShape {
    bool circle = false;
    bool sensor = false;
    Vec2 centre;
    float angle = 0;  // degrees
    Vec2 extent;      // half size of a box; radius in x for a circle
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A Box2D body on its object. The transform and the body agree: code that moves the transform moves the
// body before the next step; the step's result is written back to the transform.
class Rigidbody2D : public Component {
  public:
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float mass = 1;
    float linearDrag = 0;
    bool freezeRotation = false;
    // Freezes position and rotation: the body stays where it is and turns no more.
    bool freezeAll = false;
    // Swept along every step for what it could pass between steps, however slowly it moves (others only
    // when fast), and Box2D's bullet mode against other dynamic bodies.
    bool bullet = false;

    void describe(Fields& f) override;
    static void operations(Operations& o);
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fieldsChanged() override;

    // Force acts during the next step only (velocity F·dt/m); an impulse changes velocity by J/m at once.
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    void setFreezeAll(bool freeze);
    void setBodyType(BodyType type);

    // The physics stage's handle (a b2Body*), null while the object is inactive.
    void* body() const { return body_; }

  private:
    friend class PhysicsStage;
    PhysicsStage* stage_ = nullptr;
    void* body_ = nullptr;
    Vec2 pendingForce_;
    // Velocity kept while there is no body (inactive, or not yet awake), given to the next one.
    Vec2 storedVelocity_;
    float storedAngularVelocity_ = 0;  // degrees per second
    Pose2D pose_;
};

// A shape on the nearest Rigidbody2D of its object or its parents (or a static body of its own).
class Collider2D : public Component {
  public:
    bool isTrigger = false;
    Vec2 offset;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onLayerChanged() override;
    void fieldsChanged() override;

    void* fixture() const { return fixture_; }

  protected:
    void describeCommon(Fields& f) {
        f.value("isTrigger", isTrigger);
        f.value("offset", offset);
    }

  private:
    friend class PhysicsStage;
    PhysicsStage* stage_ = nullptr;
    void* fixture_ = nullptr;
    // The body that carries the fixture: a Rigidbody2D's, or ownBody_ (static) when none is above.
    Rigidbody2D* attached_ = nullptr;
    void* ownBody_ = nullptr;
    Pose2D ownPose_;
    ColliderShape shape_;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};
    void describe(Fields& f) override {
        describeCommon(f);
        f.value("size", size);
    }
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    void describe(Fields& f) override {
        describeCommon(f);
        f.value("radius", radius);
    }
};

}  // namespace wh
