/*
 * Keeps each object's effective active state in step with its own flag and its ancestors' flags,
 * and attaches components made by code. Before registration, a change stays within the object and
 * the scene revision. Afterwards, setActive() and hierarchyChanged() both recompute the state from
 * the parent downwards, and the world is told to activate or deactivate the components wherever it
 * flips. Changes that can alter the picture also bump SceneRevision, so a still frame is not
 * skipped by mistake.
 */
#include "platform/core/game_object.hpp"

#include <typeindex>
#include <unordered_map>

#include "platform/core/world.hpp"

namespace wh {

GameObject::GameObject(World& world, std::string name) : world_(&world), transform_(*this), name_(std::move(name)) {
    SceneRevision::structureChanged();
}

GameObject::~GameObject() {
    SceneRevision::structureChanged();
    // Children are freed by the world on their own; only the hierarchy links are dropped here.
    transform_.detachFromParent();
    // Children may outlive this object, so their parent pointers are cleared before the transform
    // they point at is gone.
    for (Transform* c : transform_.children_) c->parent_ = nullptr;
    // Handles expire here, before the members are destroyed, so a Ref used from a component's
    // destructor already reads this object as absent.
    endLifetime();
}

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (!registered_) return;
    for (const auto& c : components_)
        if (c->awakened_) c->onLayerChanged();
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    SceneRevision::structureChanged();
    if (!registered_) return;
    const GameObject* parent = parentObject();
    // A root counts as having an active parent, so its own flag alone decides.
    refreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::hierarchyChanged() {
    if (!registered_) return;
    world_->parentChanged(*this);
    const GameObject* parent = parentObject();
    refreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Hooks run only on a real flip: switching off a child whose parent is already inactive leaves
    // the effective state false and calls nothing.
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        SceneRevision::structureChanged();
        if (now)
            world_->activateComponents(*this);
        else
            world_->deactivateComponents(*this);
    }
    // Iterate over a copy: a hook may reparent or create children.
    const std::vector<Transform*> children = transform_.children();
    // The flag is read again for each child, so if a hook changed this object's state meanwhile,
    // the remaining children get the current value.
    for (Transform* c : children) c->gameObject().refreshActiveInHierarchy(activeInHierarchy_);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

GameObject* GameObject::parentObject() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner and type are set before any hook can run, because transform(), world() and typeName()
    // read them.
    c->owner_ = this;
    c->type_ = &world_->registry().typeOf(*c);
    components_.push_back(std::move(component));
    SceneRevision::structureChanged();
    if (registered_) {
        world_->registerComponent(c);
        if (activeInHierarchy_) {
            // Marked before the call, so a layer change made inside awake() already reaches this
            // component.
            c->awakened_ = true;
            c->awake();
            // Everything is tested again because awake() may have disabled the component,
            // deactivated the object or already caused onEnable() to run.
            if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
                c->enabledCalled_ = true;
                world_->queueStart(*c);
                c->onEnable();
            }
        }
    }
    return c;
}

std::int32_t Component::assignClassIndex() const {
    static std::unordered_map<std::type_index, std::int32_t> indices;
    // The size before insertion is the next free index. With two classes known, a third gets 2,
    // while asking again for the first finds its entry and still returns 0.
    const auto next = static_cast<std::int32_t>(indices.size());
    classIndex_ = indices.try_emplace(std::type_index(typeid(*this)), next).first->second;
    return classIndex_;
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : std::string_view{}; }
bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    SceneRevision::structureChanged();
    // Reads the owner unconditionally, so a component must be attached before its enabled flag is
    // changed.
    if (owner_->registered_) owner_->world().componentEnabledChanged(*this);
}

}  // namespace wh
