/*
 * Holds the component types and finds them by name or by C++ class. Both maps point into types_,
 * which owns the entries, and additions go through store().
 */
#include "platform/core/registry.hpp"

#include <stdexcept>

namespace wh {

const ComponentType& ComponentRegistry::store(std::type_index index, std::unique_ptr<ComponentType> type) {
    // Checked before anything is changed, so a duplicate name leaves the registry as it was.
    if (byName_.count(type->name)) throw std::logic_error("component type registered twice: " + type->name);
    const ComponentType* t = type.get();
    // Each type has its own heap allocation, so pointers and references handed out earlier survive
    // growth of the vector.
    types_.push_back(std::move(type));
    byType_[index] = t;
    byName_[t->name] = t;
    return *t;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentType& ComponentRegistry::typeOf(const Component& component) {
    const std::type_index index(typeid(component));
    if (const ComponentType* t = find(index)) return *t;
    // The factory stays empty, which is why scene files cannot create such a type even by its
    // exact name.
    auto type = std::make_unique<ComponentType>();
    type->name = index.name();
    return store(index, std::move(type));
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& t : types_) out.push_back(t->name);
    return out;
}

}  // namespace wh
