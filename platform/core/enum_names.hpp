#pragma once

#include <string_view>
#include <utility>

namespace wh {

// Names of an enumeration's values, for scene files, dumps and scripts. Specialise with WH_ENUM_NAMES,
// used inside namespace wh.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::values;
};

template <NamedEnum E>
const char* enumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return name;
    return nullptr;
}

template <NamedEnum E>
bool enumFromName(std::string_view name, E& out) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

}  // namespace wh

#define WH_ENUM_NAMES(E, ...)                                                \
    template <>                                                              \
    struct EnumNames<E> {                                                    \
        static constexpr std::pair<E, const char*> values[] = {__VA_ARGS__}; \
    }

// The same, at global scope, for enumerations nested in classes.
#define WH_ENUM_NAMES_OUTSIDE(E, ...)                                        \
    template <>                                                              \
    struct wh::EnumNames<E> {                                                \
        static constexpr std::pair<E, const char*> values[] = {__VA_ARGS__}; \
    }
