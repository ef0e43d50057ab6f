/*
 * Validates button bindings and runs them on a click. Both paths resolve the same chain in the
 * same order: the target, its first component of the named type, then the operation on that
 * component's type. The check throws at the first missing link, while a click resolves everything
 * afresh, logs a broken binding and goes on to the next.
 */
#include "platform/ui/button.hpp"

#include "platform/core/world.hpp"

namespace wh {

namespace {

Component* firstOfType(const GameObject& object, const std::string& type) {
    for (const auto& c : object.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

}  // namespace

void ButtonBinding::check() const {
    if (!target) throw FieldError("a binding needs a target object");
    const Component* component = firstOfType(*target, type);
    if (!component) throw FieldError("target '" + target->path() + "' has no " + type);
    if (!component->type().operations.find(operation)) throw FieldError(type + " has no operation '" + operation + "'");
}

void Button::click() {
    World& w = world();
    const FieldContext context{&w, {}};
    // By index: an operation may add bindings to this very button.
    for (std::size_t i = 0; i < onClick.size(); ++i) {
        // A copy, because an operation that grows onClick may reallocate it, and the log message
        // still reads the binding afterwards.
        const ButtonBinding binding = onClick[i];
        auto skip = [&](const std::string& why) {
            w.log().write(gameObject().path() + ": click " + std::to_string(i + 1) + " skipped: " + why);
        };
        GameObject* target = binding.target.get();
        if (!target) {
            skip("no target");
            continue;
        }
        Component* component = firstOfType(*target, binding.type);
        if (!component) {
            skip(target->path() + " has no " + binding.type);
            continue;
        }
        const Operations::Entry* operation = component->type().operations.find(binding.operation);
        if (!operation) {
            skip(binding.type + " has no operation '" + binding.operation + "'");
            continue;
        }
        // A null argument gives an empty array, a value such as 5 gives [5].
        Json arguments = Json::array();
        if (!binding.argument.is_null()) arguments.push_back(binding.argument);
        try {
            // Only a FieldError is turned into a skip; another exception leaves click() and the
            // remaining bindings do not run.
            operation->invoke(*component, arguments, context);
        } catch (const FieldError& e) {
            skip(binding.type + "." + binding.operation + " " + e.what());
        }
    }
}

}  // namespace wh
