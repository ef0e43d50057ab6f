/*
 * Registers the handler that reads a "rect" JSON object into an object's RectTransform. An
 * existing component is reused, so a later entry works on the values already there; otherwise one
 * is added first.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/core/registry.hpp"

namespace wh {

void registerRectKey(ComponentRegistry& registry) {
    registry.addObjectKey("rect", [](GameObject& object, const Json& value) {
        if (!value.is_object())
            throw FieldError("'rect' must be an object of anchorMin, anchorMax, pivot, size, offset");
        auto* rect = object.getComponent<RectTransform>();
        if (!rect) rect = object.addComponent<RectTransform>();
        FieldContext context;
        context.world = &object.world();
        Fields fields = Fields::reader(value, context);
        try {
            rect->describe(fields);
        } catch (const FieldError& e) {
            throw FieldError(std::string("rect: ") + e.what());
        }
        // Must follow describe(), which touches the keys it knows; a misspelt key is left over and
        // raises an error.
        const auto unknown = fields.untouchedKeys();
        if (!unknown.empty()) throw FieldError("rect: unknown field '" + unknown.front() + "'");
    });
}

}  // namespace wh
