#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/scene_revision.hpp"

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
    Component() { SceneRevision::structureChanged(); }
    ~Component() override { SceneRevision::structureChanged(); }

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

    // A small number for the component's concrete class, the same for every component of that class.
    std::int32_t classIndex() const { return classIndex_ >= 0 ? classIndex_ : assignClassIndex(); }

  private:
    std::int32_t assignClassIndex() const;

    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool queuedToStart_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool destroyRequested_ = false;
    bool registered_ = false;
    mutable std::int32_t classIndex_ = -1;
};

namespace detail {

enum class CastVerdict : std::uint8_t { Unknown, Yes, No };

// Whether a component of the class with that index is a T, by class index. Worked out once per pair with
// dynamic_cast, whose failures compare type names character by character: lookups by type run every
// frame, and that compare was once most of a headless game. Worlds run on one thread.
template <class T>
struct CastTable {
    static inline std::vector<CastVerdict> verdicts;
};

}  // namespace detail

// dynamic_cast<T*>(component), answered from a table after the first question for each pair of classes.
template <class T>
T* componentCast(Component* component) {
    using Plain = std::remove_const_t<T>;
    if constexpr (!std::is_base_of_v<Component, Plain>) {
        return dynamic_cast<T*>(component);
    } else {
        if (!component) return nullptr;
        const auto index = static_cast<std::size_t>(component->classIndex());
        auto& verdicts = detail::CastTable<Plain>::verdicts;
        if (index >= verdicts.size()) verdicts.resize(index + 1, detail::CastVerdict::Unknown);
        if (verdicts[index] == detail::CastVerdict::Unknown)
            verdicts[index] = dynamic_cast<Plain*>(component) ? detail::CastVerdict::Yes : detail::CastVerdict::No;
        return verdicts[index] == detail::CastVerdict::Yes ? static_cast<Plain*>(component) : nullptr;
    }
}

template <class T>
const T* componentCast(const Component* component) {
    return componentCast<const T>(const_cast<Component*>(component));
}

}  // namespace wh

#include "platform/core/game_object.hpp"

namespace wh {
template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}
}  // namespace wh
