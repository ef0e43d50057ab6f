#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/operations.hpp"

namespace wh {

struct ComponentType {
    std::string name;
    // Lower ranks update first; equal ranks go in scene and creation order.
    int rank = 0;
    // Whether the class has an update() or fixedUpdate() of its own: the frame visits only those that do.
    // Classes made by code without registering are assumed to have both.
    bool updates = true;
    bool fixedUpdates = true;
    std::function<std::unique_ptr<Component>()> create;
    Operations operations;
};

// Component type name -> factory, execution rank and operations. Scene files name types through it.
class ComponentRegistry {
  public:
    template <class T>
    const ComponentType& add(std::string name, int rank = 0) {
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->rank = rank;
        type->create = [] { return std::make_unique<T>(); };
        type->updates = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        type->fixedUpdates = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
        if constexpr (requires(Operations & o) { T::operations(o); }) T::operations(type->operations);
        return store(std::type_index(typeid(T)), std::move(type));
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    // Types made by code without registering get a type of their own, named after the C++ type.
    const ComponentType& typeOf(const Component& component);
    std::vector<std::string> names() const;

    // Extra keys of an object entry in scene files, handled by a subsystem ("rect" for UI layout).
    using ObjectKeyHandler = std::function<void(GameObject&, const Json&)>;
    void addObjectKey(std::string key, ObjectKeyHandler handler) { objectKeys_[std::move(key)] = std::move(handler); }
    const ObjectKeyHandler* objectKey(const std::string& key) const {
        auto it = objectKeys_.find(key);
        return it == objectKeys_.end() ? nullptr : &it->second;
    }

  private:
    const ComponentType& store(std::type_index index, std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
    std::unordered_map<std::string, const ComponentType*> byName_;
    std::unordered_map<std::string, ObjectKeyHandler> objectKeys_;
};

}  // namespace wh
