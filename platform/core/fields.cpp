/*
 * Holds the parts of field reading and writing that need the world or the text services, so that
 * templates in the header reach them through plain functions; failures to load a template leave
 * here as FieldError.
 */
#include "platform/core/fields.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/core/world.hpp"
#include "platform/services/text.hpp"

namespace wh {

// Tries 1 to 9 significant digits and stops at the first text that parses back to the same float;
// 9 always suffice for a float. 0.1f already matches at "0.1", so the double 0.1 is returned.
double shortestDecimal(float value) {
    // JSON has no infinity or NaN, so these become 0.
    if (!std::isfinite(value)) return 0;
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) return std::strtod(text, nullptr);
    }
    return static_cast<double>(value);
}

std::u16string fieldUtf8ToUtf16(std::string_view text) { return utf8ToUtf16(text); }
std::string fieldUtf16ToUtf8(std::u16string_view text) { return utf16ToUtf8(text); }

Json Codec<std::string>::write(const std::string& v, const FieldContext&) {
    // Text that came from input may hold broken UTF-8, which the JSON writer refuses.
    return isValidUtf8(v) ? Json(v) : Json(sanitiseUtf8(v));
}

const Json* Fields::take(const char* name) {
    if (!in_ || !in_->is_object()) return nullptr;
    auto it = in_->find(name);
    if (it == in_->end()) return nullptr;
    // Recorded only when the key is present, since untouchedKeys() and taken() rely on this list.
    taken_.emplace_back(name);
    return &*it;
}

std::vector<std::string> Fields::untouchedKeys(std::initializer_list<std::string_view> ignore) const {
    std::vector<std::string> unknown;
    if (!in_ || !in_->is_object()) return unknown;
    for (const auto& [key, value] : in_->items()) {
        bool known = std::find(taken_.begin(), taken_.end(), key) != taken_.end();
        for (std::string_view i : ignore) known = known || key == i;
        if (!known) unknown.push_back(key);
    }
    return unknown;
}

Prefab loadPrefab(const FieldContext& context, const std::string& path) {
    if (!context.world) throw FieldError("templates cannot be read here");
    try {
        return context.world->prefab(path);
    } catch (const std::exception& e) {
        // Rethrown as FieldError so that Fields::value() can put the field's name in front.
        throw FieldError(e.what());
    }
}

namespace detail {

GameObject* resolveObject(const FieldContext& c, std::string_view path) {
    // A resolver has the last word: when it finds nothing, the world is not searched.
    if (c.resolve) return c.resolve(path);
    return c.world ? c.world->findExact(path) : nullptr;
}

// No object gives JSON null, which the reference codec reads back as a cleared reference.
Json objectPath(const GameObject* object) { return object ? Json(object->path()) : Json(); }

}  // namespace detail

std::shared_ptr<TextAsset> AssetTraits<TextAsset>::load(World& world, const std::string& path) {
    auto asset = std::make_shared<TextAsset>();
    asset->text = world.services().resources->text(path);
    return asset;
}

}  // namespace wh
