#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/ref.hpp"

namespace wh {

class Fields;
class GameObject;
class Transform;
class World;
struct ComponentType;

// Behaviour attached to a game object. Every hook is optional. Inactive objects and disabled components
// get no hooks; an object created inactive is awakened when it is first activated.
class Component : public Tracked {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const ComponentType& type() const { return *type_; }
    std::string_view typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Active in the hierarchy and enabled: the component takes part in the frame.
    bool isActiveAndEnabled() const;
    bool destroyRequested() const { return destroyRequested_; }
    std::uint64_t sequence() const { return sequence_; }

    // Hooks, in the order the frame calls them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // The object's layer changed (physics refilters its contacts).
    virtual void onLayerChanged() {}

    // The component's public fields, for scene files, dumps and scripts.
    virtual void describe(Fields& /*fields*/) {}
    // Fields were written from outside (a scene file or a script): clamp or refresh derived state.
    virtual void fieldsChanged() {}

    // Shorthands for what components most often ask of their object and world.
    template <class T>
    T* getComponent() const;

  private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool destroyRequested_ = false;
    bool registered_ = false;
};

}  // namespace wh

#include "platform/core/game_object.hpp"

namespace wh {
template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
}  // namespace wh
