#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"

namespace wh {

class Component;
class World;
template <class T>
T* componentCast(Component* component);

// A named thing in a scene: a transform, a tag, a physics layer, an active flag and its components.
// The world owns every object; nothing else frees one.
class GameObject : public Tracked {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Components hear of the change (colliders refilter their contacts).
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // True from destroy() until the end-of-frame flush frees the object.
    bool destroyRequested() const { return destroyRequested_; }
    bool persistent() const { return persistent_; }

    // "Parent/Child/Name" from the root.
    std::string path() const;
    GameObject* parentObject() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) found.push_back(t);
        return found;
    }
    // On this object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const Transform* c : transform_.children())
            if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        for (const Transform* c : transform_.children())
            c->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }

    // Adds a component made by code; it is awakened at once when the object is active.
    template <class T>
    T* addComponent();
    Component* addComponent(std::unique_ptr<Component> component);

    std::uint64_t sequence() const { return sequence_; }

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;
    void hierarchyChanged();
    void refreshActiveInHierarchy(bool parentActive);

    World* world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true when the world registers the object
    bool registered_ = false;
    bool destroyRequested_ = false;
    bool persistent_ = false;
    std::uint64_t sequence_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace wh

#include "platform/core/component.hpp"

namespace wh {
template <class T>
T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>()));
}
}  // namespace wh
