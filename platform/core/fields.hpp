/*
 * Turns fields into JSON and back, driven by a describe() that makes the same calls whether it is
 * read, written or compared. Each call ends in Fields::value(), which looks up the key and leaves
 * the conversion to the Codec of the field's type; codecs of lists, arrays and records call the
 * codecs of what they hold. The FieldContext is passed down unchanged, so nested references
 * resolve like outer ones. Bad input is thrown as FieldError, and each level adds its field name
 * or index in front. Unknown keys can be asked for only after describe() has run, because they are
 * those it did not take.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/assets.hpp"
#include "platform/core/enum_names.hpp"
#include "platform/core/field_error.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/ref.hpp"

namespace wh {

using Json = nlohmann::ordered_json;

// What reading and writing fields needs to know beyond the value itself.
struct FieldContext {
    // When null, templates cannot be read, and object paths resolve only through `resolve`.
    World* world = nullptr;
    // Resolves an object path written in a file; nullptr when nothing matches. Scene files use paths from
    // the root; templates use paths relative to the copy being made.
    std::function<GameObject*(std::string_view)> resolve;
    // Set while a whole scene or template entry is read: a required reference that the entry leaves out
    // then fails the load. A script's `set` names one field and leaves the others as they are.
    bool wholeEntry = false;
};

// The same float back from the shortest decimal text, so dumps read "0.1" and not "0.100000001".
double shortestDecimal(float value);
Prefab loadPrefab(const FieldContext& context, const std::string& path);
std::u16string fieldUtf8ToUtf16(std::string_view text);
std::string fieldUtf16ToUtf8(std::u16string_view text);

// Left undefined on purpose: a field whose type has no specialisation fails to compile. `Enable`
// lets a specialisation cover a family of types by condition, as the integer one does.
template <class T, class Enable = void>
struct Codec;

class Fields;
// Components have a describe() too, but the last clause shuts them out, so a component is never
// taken for a record nested in another's JSON.
template <class T>
concept Described = requires(T& t, Fields& f) {
    t.describe(f);
}
&&!std::is_base_of_v<Component, T>;

// One table of a component's public fields serves loading, dumping, `set` and `expect`.
class Fields {
  public:
    // Read and Compare use `in_` and leave `out_` null; Write does the reverse.
    enum class Mode { Read, Write, Compare };

    static Fields reader(const Json& in, const FieldContext& context) { return {Mode::Read, &in, nullptr, context}; }
    static Fields writer(Json& out, const FieldContext& context) { return {Mode::Write, nullptr, &out, context}; }
    // Compares the fields named in `expected` with their current values, each converted to the field's type.
    static Fields comparer(const Json& expected, const FieldContext& context) {
        return {Mode::Compare, &expected, nullptr, context};
    }

    template <class T>
    void value(const char* name, T& v) {
        switch (mode_) {
            case Mode::Write:
                (*out_)[name] = Codec<T>::write(v, context_);
                break;
            case Mode::Read:
                if (const Json* j = take(name)) {
                    try {
                        Codec<T>::read(*j, v, context_);
                    } catch (const FieldError& e) {
                        throw FieldError(std::string("field '") + name + "': " + e.what());
                    } catch (const Json::exception& e) {
                        // The JSON library's own exceptions are turned into FieldError as well, so
                        // callers reading fields meet the same type with the same prefix.
                        throw FieldError(std::string("field '") + name + "': " + e.what());
                    }
                }
                break;
            case Mode::Compare:
                if (const Json* j = take(name)) {
                    // Starts from a copy of the current value, so a record's fields that the
                    // expectation leaves out stay equal to themselves. Expecting {"a": 1} of a
                    // record holding a = 1, b = 2 converts to {1, 2} and matches. The component's
                    // own value is not written to.
                    T converted = v;
                    try {
                        Codec<T>::read(*j, converted, context_);
                    } catch (const FieldError& e) {
                        throw FieldError(std::string("field '") + name + "': " + e.what());
                    }
                    // Both sides are compared as written JSON, so T needs no operator== and floats
                    // compare in their shortest decimal form. The flag is only ever cleared, so
                    // one mismatch decides the whole comparison.
                    if (Codec<T>::write(converted, context_) != Codec<T>::write(v, context_)) equal_ = false;
                }
                break;
        }
    }
    // Spelled apart in component tables so a reader sees what kind of value a field holds.
    template <class T>
    void ref(const char* name, T& v) {
        value(name, v);
    }
    // A reference the component cannot do without: a scene or template entry must name an object for it,
    // so a missing one fails the load with the file and the object's path instead of failing later in play.
    template <class T>
    void requiredRef(const char* name, Ref<T>& v) {
        if (mode_ == Mode::Read) {
            const bool named = in_ && in_->is_object() && in_->contains(name);
            // A key that is present must not be null; an absent one is an error only for a whole
            // entry, so a script may set another field without naming this one. The `named` test
            // also guards the lookup, as operator[] on a const JSON object requires the key to
            // exist.
            if (named ? (*in_)[name].is_null() : context_.wholeEntry)
                throw FieldError(std::string("field '") + name + "': a required reference names no object");
        }
        value(name, v);
    }
    template <class T>
    void requiredRef(const char* name, std::vector<Ref<T>>& v) {
        if (mode_ == Mode::Read) {
            const bool named = in_ && in_->is_object() && in_->contains(name);
            // An empty list counts as incomplete, just like one with a null in it: [] and ["a",
            // null] are both refused. This runs before value(), so the member is still unchanged
            // when it throws.
            auto complete = [](const Json& j) {
                return j.is_array() && !j.empty() &&
                       std::none_of(j.begin(), j.end(), [](const Json& e) { return e.is_null(); });
            };
            if (named ? !complete((*in_)[name]) : context_.wholeEntry)
                throw FieldError(std::string("field '") + name + "': a required list of references has a gap");
        }
        value(name, v);
    }
    template <class T>
    void prefab(const char* name, T& v) {
        value(name, v);
    }
    template <class T>
    void asset(const char* name, T& v) {
        value(name, v);
    }

    Mode mode() const { return mode_; }
    // Stays true when no field was compared at all, so a misspelt key does not show here;
    // untouchedKeys() tells of those.
    bool equal() const { return equal_; }
    // Keys of the input that no field took: unknown fields.
    std::vector<std::string> untouchedKeys(std::initializer_list<std::string_view> ignore = {}) const;
    // How many reads found their key in the input; stays 0 when writing.
    std::size_t taken() const { return taken_.size(); }
    const FieldContext& context() const { return context_; }

  private:
    Fields(Mode mode, const Json* in, Json* out, const FieldContext& context)
        : mode_(mode), in_(in), out_(out), context_(context) {}
    const Json* take(const char* name);

    Mode mode_;
    const Json* in_;
    Json* out_;
    // Held by reference: the context must outlive this object, and so must the JSON behind the
    // pointers above.
    const FieldContext& context_;
    std::vector<std::string> taken_;
    bool equal_ = true;
};

// --- codecs -------------------------------------------------------------------------------------------

template <>
struct Codec<bool> {
    static Json write(bool v, const FieldContext&) { return v; }
    static void read(const Json& j, bool& v, const FieldContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
        v = j.get<bool>();
    }
};

template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static Json write(I v, const FieldContext&) { return v; }
    static void read(const Json& j, I& v, const FieldContext&) {
        if (j.is_number_integer()) {
            // Values above the signed 64-bit range wrap here, which is why unsigned input is
            // checked by its unsigned value below. The cast back to an unsigned 64-bit type
            // restores the original number.
            const auto wide = j.get<std::int64_t>();
            // For an 8-bit unsigned field, 300 fails against the maximum of 255 and -1 fails
            // against the minimum of 0. The `wide > 0` test keeps negative numbers out of the
            // unsigned comparison, where -5 would turn into a huge value and be refused for a
            // signed field.
            if (j.is_number_unsigned()
                    ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<I>::max())
                    : (wide < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
                       (wide > 0 &&
                        static_cast<std::uint64_t>(wide) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))))
                throw FieldError("integer out of range: " + j.dump());
            v = static_cast<I>(wide);
            return;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // Whole numbers written with a fraction part are accepted: 3.0 is stored as 3, while
            // 3.5 differs from its truncated value 3 and falls through to the error.
            if (d == static_cast<double>(static_cast<std::int64_t>(d)) &&
                d >= static_cast<double>(std::numeric_limits<I>::min()) &&
                d <= static_cast<double>(std::numeric_limits<I>::max())) {
                v = static_cast<I>(d);
                return;
            }
        }
        throw FieldError("expected an integer, got " + j.dump());
    }
};

template <>
struct Codec<float> {
    // A float widened directly would be dumped with its rounding noise, so the shortest decimal is
    // written instead.
    static Json write(float v, const FieldContext&) { return shortestDecimal(v); }
    static void read(const Json& j, float& v, const FieldContext&) {
        if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
        v = static_cast<float>(j.get<double>());
    }
};

template <>
struct Codec<double> {
    static Json write(double v, const FieldContext&) { return v; }
    static void read(const Json& j, double& v, const FieldContext&) {
        if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
        v = j.get<double>();
    }
};

template <>
struct Codec<std::string> {
    static Json write(const std::string& v, const FieldContext&);
    static void read(const Json& j, std::string& v, const FieldContext&) {
        if (!j.is_string()) throw FieldError("expected a string, got " + j.dump());
        v = j.get<std::string>();
    }
};

template <>
struct Codec<std::u16string> {
    // UTF-16 in memory, UTF-8 in JSON; both directions convert.
    static Json write(const std::u16string& v, const FieldContext&) { return fieldUtf16ToUtf8(v); }
    static void read(const Json& j, std::u16string& v, const FieldContext&) {
        if (!j.is_string()) throw FieldError("expected a string, got " + j.dump());
        v = fieldUtf8ToUtf16(j.get<std::string>());
    }
};

// Raw JSON, for fields whose type the table leaves open (a button's argument).
template <>
struct Codec<Json> {
    static Json write(const Json& v, const FieldContext&) { return v; }
    static void read(const Json& j, Json& v, const FieldContext&) { v = j; }
};

namespace detail {
// Accepts from `minimum` to N numbers and leaves the rest of `out` alone, so the caller fills it
// beforehand with defaults for what may be left out. An element that is no number throws after
// earlier ones were stored; callers therefore pass a local array and assign the field afterwards.
template <std::size_t N>
void readFloats(const Json& j, float (&out)[N], std::size_t minimum) {
    if (!j.is_array() || j.size() < minimum || j.size() > N)
        throw FieldError("expected an array of " + std::to_string(minimum) + " to " + std::to_string(N) +
                         " numbers, got " + j.dump());
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) throw FieldError("expected numbers, got " + j.dump());
        out[i] = static_cast<float>(j[i].get<double>());
    }
}
}  // namespace detail

template <>
struct Codec<Vec2> {
    static Json write(Vec2 v, const FieldContext&) { return Json::array({shortestDecimal(v.x), shortestDecimal(v.y)}); }
    static void read(const Json& j, Vec2& v, const FieldContext&) {
        float f[2] = {v.x, v.y};
        detail::readFloats(j, f, 2);
        v = {f[0], f[1]};
    }
};

template <>
struct Codec<Vec3> {
    static Json write(Vec3 v, const FieldContext&) {
        return Json::array({shortestDecimal(v.x), shortestDecimal(v.y), shortestDecimal(v.z)});
    }
    static void read(const Json& j, Vec3& v, const FieldContext&) {
        // The third number is optional and defaults to 0, not to the current z: reading [1, 2]
        // over (4, 5, 6) gives (1, 2, 0).
        float f[3] = {v.x, v.y, 0};
        detail::readFloats(j, f, 2);
        v = {f[0], f[1], f[2]};
    }
};

template <>
struct Codec<Color> {
    static Json write(Color c, const FieldContext&) {
        return Json::array({shortestDecimal(c.r), shortestDecimal(c.g), shortestDecimal(c.b), shortestDecimal(c.a)});
    }
    static void read(const Json& j, Color& c, const FieldContext&) {
        // Three numbers are enough; a missing fourth sets `a` to 1, whatever it was before.
        float f[4] = {c.r, c.g, c.b, 1};
        detail::readFloats(j, f, 3);
        c = {f[0], f[1], f[2], f[3]};
    }
};

template <NamedEnum E>
struct Codec<E> {
    static Json write(E v, const FieldContext&) {
        // A value without a name is written as its number, which read() accepts in turn, so it
        // survives a round trip.
        if (const char* n = enumName(v)) return n;
        return static_cast<std::int64_t>(v);
    }
    static void read(const Json& j, E& v, const FieldContext&) {
        if (j.is_string()) {
            // A name that is not in the table leaves the field as it was, since enumFromName()
            // writes only on a match.
            if (!enumFromName(j.get<std::string>(), v)) throw FieldError("unknown value " + j.dump());
            return;
        }
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<std::int64_t>());
            return;
        }
        throw FieldError("expected a name, got " + j.dump());
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static Json write(const std::vector<T>& v, const FieldContext& c) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(Codec<T>::write(e, c));
        return out;
    }
    static void read(const Json& j, std::vector<T>& v, const FieldContext& c) {
        if (!j.is_array()) throw FieldError("expected an array, got " + j.dump());
        // The list is replaced, not merged. Elements start out fresh, so a record's omitted fields
        // take their defaults instead of values from the old list, and a failing element leaves
        // the old list whole.
        std::vector<T> result(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::read(j[i], result[i], c);
            } catch (const FieldError& e) {
                // Gives messages such as "field 'targets': [2]: expected ...", counting from 0.
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        v = std::move(result);
    }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static Json write(const std::array<T, N>& v, const FieldContext& c) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(Codec<T>::write(e, c));
        return out;
    }
    static void read(const Json& j, std::array<T, N>& v, const FieldContext& c) {
        // The length must be exactly N. Elements are read in place, unlike in the vector codec:
        // omitted record fields keep their present values, and elements before a failing one are
        // already changed.
        if (!j.is_array() || j.size() != N)
            throw FieldError("expected an array of " + std::to_string(N) + ", got " + j.dump());
        for (std::size_t i = 0; i < N; ++i) {
            try {
                Codec<T>::read(j[i], v[i], c);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
};

// Records: structs with their own describe(Fields&).
template <Described T>
struct Codec<T> {
    static Json write(const T& v, const FieldContext& c) {
        Json out = Json::object();
        Fields f = Fields::writer(out, c);
        // describe() is not const because reading shares it; in Write mode value() only reads the
        // member, which is what makes the cast acceptable.
        const_cast<T&>(v).describe(f);
        return out;
    }
    static void read(const Json& j, T& v, const FieldContext& c) {
        if (!j.is_object()) throw FieldError("expected an object, got " + j.dump());
        Fields f = Fields::reader(j, c);
        // Fields the object leaves out keep what `v` already holds. The same context is used, so
        // in a whole entry required references inside the record must be named too.
        v.describe(f);
        // A record checks its own keys, because the enclosing Fields sees only the key that holds
        // the record. Just the first unknown key is reported.
        const auto unknown = f.untouchedKeys();
        if (!unknown.empty()) throw FieldError("unknown field '" + unknown.front() + "'");
    }
};

namespace detail {
GameObject* resolveObject(const FieldContext& c, std::string_view path);
Json objectPath(const GameObject* object);
}  // namespace detail

template <class T>
struct Codec<Ref<T>> {
    // A component reference is written as the path of the object that owns it. The component's
    // type is not stored; on reading, T decides which component is taken from that object.
    static Json write(const Ref<T>& r, const FieldContext&) {
        if constexpr (std::is_same_v<T, GameObject>)
            return detail::objectPath(r.get());
        else
            return detail::objectPath(r ? &r->gameObject() : nullptr);
    }
    static void read(const Json& j, Ref<T>& r, const FieldContext& c) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        if (!j.is_string()) throw FieldError("expected an object path, got " + j.dump());
        const std::string path = j.get<std::string>();
        GameObject* object = detail::resolveObject(c, path);
        // Only null clears a reference. A path that finds no object, or an object without the
        // wanted component, is an error and leaves the old reference in place.
        if (!object) throw FieldError("no object at path '" + path + "'");
        if constexpr (std::is_same_v<T, GameObject>) {
            r.reset(object);
        } else {
            T* component = object->getComponent<T>();
            if (!component) throw FieldError("object '" + path + "' has no component of the field's type");
            r.reset(component);
        }
    }
};

template <>
struct Codec<Prefab> {
    // An empty path stands for no template and is written as null, which read() turns back into an
    // empty Prefab.
    static Json write(const Prefab& p, const FieldContext&) { return p.path.empty() ? Json() : Json(p.path); }
    static void read(const Json& j, Prefab& p, const FieldContext& c) {
        if (j.is_null()) {
            p = {};
            return;
        }
        if (!j.is_string()) throw FieldError("expected a template path, got " + j.dump());
        p = loadPrefab(c, j.get<std::string>());
    }
};

template <class T>
struct Codec<Asset<T>> {
    static Json write(const Asset<T>& a, const FieldContext&) { return a.path.empty() ? Json() : Json(a.path); }
    static void read(const Json& j, Asset<T>& a, const FieldContext& c);
};

}  // namespace wh

namespace wh {

using AssetLoader = std::shared_ptr<void> (*)(World&, const std::string&);
// Loads through the world's cache (defined with the world, so this header need not know it).
std::shared_ptr<void> loadCachedAsset(World* world, const std::type_info& type, const std::string& path,
                                      AssetLoader loader);

template <class T>
void Codec<Asset<T>>::read(const Json& j, Asset<T>& a, const FieldContext& c) {
    if (j.is_null()) {
        a = {};
        return;
    }
    if (!j.is_string()) throw FieldError("expected a resource path, got " + j.dump());
    const std::string path = j.get<std::string>();
    // Erases the type so that the cache function needs no template. The lambda captures nothing,
    // which is what lets it convert to the plain function pointer AssetLoader.
    AssetLoader loader = [](World& w, const std::string& p) -> std::shared_ptr<void> {
        return AssetTraits<T>::load(w, p);
    };
    try {
        // The cast is unchecked: it relies on the cache returning, for this typeid, what a loader
        // of the same T made.
        a.data = std::static_pointer_cast<T>(loadCachedAsset(c.world, typeid(T), path, loader));
    } catch (const FieldError&) {
        // FieldError derives from std::exception, so without this clause the handler below would
        // wrap it again as a missing resource.
        throw;
    } catch (const std::exception& e) {
        throw FieldError(std::string("missing ") + AssetTraits<T>::KIND + " '" + path + "': " + e.what());
    }
    // Set only after loading succeeded, so on failure the asset keeps its former path and data
    // together.
    a.path = path;
}

}  // namespace wh
