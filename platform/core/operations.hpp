/*
 * Lets a component method be called by name with JSON arguments. add() wraps a member function in
 * an invoker that hides its class and parameter types; the caller finds the entry and invokes it,
 * and call() checks the argument count, converts each value and then makes the call. Bad arguments
 * surface as FieldError before the method runs.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/fields.hpp"

namespace wh {

// A component type's public operations by name: what buttons, animation events and scripts call.
// Arguments arrive as a JSON array and are converted to the parameter types with the field codecs.
class Operations {
  public:
    using Invoker = std::function<void(Component&, const Json& arguments, const FieldContext&)>;
    struct Entry {
        std::string name;
        std::size_t arity;
        Invoker invoke;
    };

    template <class T, class... A>
    void add(const char* name, void (T::*method)(A...)) {
        // The cast is unchecked, so the invoker must be given a component that really is a T.
        entries_.push_back({name, sizeof...(A), [method](Component& c, const Json& args, const FieldContext& ctx) {
                                call(static_cast<T&>(c), method, args, ctx, std::index_sequence_for<A...>{});
                            }});
    }

    // The first entry wins if a name was added twice. The pointer lasts only until the next add(),
    // which may move the entries.
    const Entry* find(std::string_view name) const {
        for (const auto& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    template <class T, class... A, std::size_t... I>
    static void call(T& target, void (T::*method)(A...), const Json& args, const FieldContext& ctx,
                     std::index_sequence<I...>) {
        // The count must match exactly, so a method without parameters still needs an empty array.
        if (!args.is_array() || args.size() != sizeof...(A))
            throw FieldError("takes " + std::to_string(sizeof...(A)) + " argument(s), got " + args.dump());
        // Decayed types give each parameter its own storage, so a const std::string& parameter
        // refers to a string that lives until the call returns.
        std::tuple<std::decay_t<A>...> values;
        (readArgument(args[I], std::get<I>(values), ctx, I), ...);
        (target.*method)(std::get<I>(values)...);
    }
    template <class V>
    static void readArgument(const Json& j, V& v, const FieldContext& ctx, std::size_t index) {
        try {
            Codec<V>::read(j, v, ctx);
        } catch (const FieldError& e) {
            // Positions are reported from 1: a bad args[1] reads "argument 2: ...".
            throw FieldError("argument " + std::to_string(index + 1) + ": " + e.what());
        }
    }

    std::vector<Entry> entries_;
};

}  // namespace wh
