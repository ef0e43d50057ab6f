/*
 * Turns JSON object entries into a tree of unregistered objects, then fills in component fields.
 * build() recurses through buildObject(), which creates each object, applies its keys, and queues
 * every component's entry in pending_ with the base its references start from. readFields() must
 * follow once all the trees exist, since it resolves paths through resolve(). The builder owns the
 * objects until takeObjects(), and errors found in the entries are reported through fail() with
 * the file name and, where known, the object path.
 */
#include "platform/core/scene_builder.hpp"

#include <set>

#include "platform/core/fields.hpp"
#include "platform/core/world.hpp"
#include "platform/services/data_files.hpp"
#include "platform/services/errors.hpp"

namespace wh {

namespace {

const std::set<std::string, std::less<>> OBJECT_KEYS = {"name",     "tag",   "layer",      "active",   "position",
                                                        "rotation", "scale", "components", "children", "template"};

Vec3 readRotation(const Json& j) {
    // A plain number is a turn about z: 90 becomes {0, 0, 90}.
    if (j.is_number()) return {0, 0, static_cast<float>(j.get<double>())};
    Vec3 v;
    FieldContext none;
    Codec<Vec3>::read(j, v, none);
    return v;
}

Vec3 readScale(const Json& j) {
    if (j.is_number()) {
        // A plain number scales x and y and leaves depth alone: 2 becomes {2, 2, 1}.
        const auto s = static_cast<float>(j.get<double>());
        return {s, s, 1};
    }
    Vec3 v{1, 1, 1};
    FieldContext none;
    Codec<Vec3>::read(j, v, none);
    // A two-element scale gets z = 1, whatever the codec left there, so the object is not
    // flattened in depth.
    if (j.size() == 2) v.z = 1;
    return v;
}

}  // namespace

SceneBuilder::SceneBuilder(World& world, std::string fileName) : world_(world), fileName_(std::move(fileName)) {}
SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::fail(const GameObject* object, const std::string& message) const {
    throw ResourceError(fileName_, 0, (object ? "object '" + object->path() + "': " : std::string()) + message);
}

GameObject* SceneBuilder::build(const Json& entry, Transform* parent, bool templateRoot) {
    // References inside a template point into the copy being made.
    GameObject* root = buildObject(entry, parent, nullptr, templateRoot);
    // Only parentless objects become roots. Those built under an existing parent are reached
    // through their base instead.
    if (!parent) roots_.push_back(root);
    return root;
}

GameObject* SceneBuilder::buildObject(const Json& entry, Transform* parent, GameObject* base, bool selfIsBase) {
    // Also what stops a template that names itself among its children.
    int depth = 0;
    // Counts the ancestors, including any above the parent handed to build(), so a root has depth
    // 0.
    for (const Transform* t = parent; t; t = t->parent()) ++depth;
    if (depth >= MAX_OBJECT_DEPTH)
        fail(&parent->gameObject(), "children nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
    if (!entry.is_object()) fail(parent ? &parent->gameObject() : nullptr, "an object entry must be a JSON object");
    const Json* source = &entry;
    std::shared_ptr<const Json> templateData;
    if (auto it = entry.find("template"); it != entry.end()) {
        if (!it->is_string()) fail(nullptr, "'template' must be a template path");
        try {
            templateData = world_.prefab(it->get<std::string>()).data;
        } catch (const std::exception& e) {
            fail(parent ? &parent->gameObject() : nullptr, e.what());
        }
        source = templateData.get();
    }

    // The entry's own name wins over the template's, so one template can be placed several times
    // under different names.
    const Json* name =
        entry.contains("name") ? &entry["name"] : (source->contains("name") ? &(*source)["name"] : nullptr);
    if (!name || !name->is_string())
        fail(parent ? &parent->gameObject() : nullptr, "an object needs a \"name\" string");

    auto owned = std::make_unique<GameObject>(world_, name->get<std::string>());
    GameObject* object = owned.get();
    // Ownership moves to objects_ before any step that can fail. If one throws, destroying the
    // builder frees the object, and its destructor unlinks it from its parent.
    objects_.push_back(std::move(owned));
    if (parent) object->transform().setParent(parent, false);
    // Recorded before the children are built, which is what makes the order pre-order.
    fileOrder_.push_back(object);

    // A template's contents resolve against the new copy, while additions in the entry keep the
    // outer base. In a scene file that outer base is null, so a component added beside "template"
    // uses scene paths, while one inside the template uses paths from the copy.
    GameObject* copyBase = (templateData || selfIsBase) ? object : base;
    // Template keys go first and the entry's second, so the entry overrides: a template's tag
    // stays unless the entry gives its own.
    applyObjectKeys(*object, *source, false);
    if (templateData) applyObjectKeys(*object, entry, true);

    auto addComponents = [&](const Json& from, GameObject* refBase) {
        auto it = from.find("components");
        if (it == from.end()) return;
        if (!it->is_array()) fail(object, "'components' must be an array");
        for (const Json& c : *it) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                fail(object, "a component entry needs a \"type\" string");
            const std::string typeName = c["type"].get<std::string>();
            const ComponentType* type = world_.registry().find(typeName);
            // A type without a factory counts as unknown too, since it was only ever made by code.
            if (!type || !type->create) fail(object, "unknown component type '" + typeName + "'");
            std::unique_ptr<Component> component = type->create();
            component->owner_ = object;
            component->type_ = type;
            if (auto e = c.find("enabled"); e != c.end()) {
                if (!e->is_boolean()) fail(object, typeName + ": 'enabled' must be true or false");
                // Written directly rather than through setEnabled(), as nothing is registered yet
                // that would need to hear of it.
                component->enabled_ = e->get<bool>();
            }
            // The entry is kept by address, so its JSON must stay alive and in place until
            // readFields() has run.
            pending_.push_back({component.get(), &c, refBase});
            object->components_.push_back(std::move(component));
        }
    };
    auto addChildren = [&](const Json& from, GameObject* childBase) {
        auto it = from.find("children");
        if (it == from.end()) return;
        if (!it->is_array()) fail(object, "'children' must be an array");
        for (const Json& child : *it) buildObject(child, &object->transform(), childBase, false);
    };

    // Template components and children come before the entry's additions, which fixes their order
    // in the object and in fileOrder().
    addComponents(*source, copyBase);
    addChildren(*source, copyBase);
    if (templateData) {
        addComponents(entry, base);
        addChildren(entry, base);
    }
    return object;
}

void SceneBuilder::applyObjectKeys(GameObject& object, const Json& entry, bool templateOverride) {
    for (const auto& [key, value] : entry.items()) {
        try {
            // Built-in keys are tested before registered handlers, so a handler added for a key
            // such as "tag" would never be called.
            if (key == "tag") {
                if (!value.is_string()) throw FieldError("'tag' must be a string");
                object.tag_ = value.get<std::string>();
            } else if (key == "layer") {
                if (!value.is_string()) throw FieldError("'layer' must be a layer name");
                const int layer = world_.layerIndex(value.get<std::string>());
                // A negative index means that the world has no layer of that name.
                if (layer < 0) throw FieldError("unknown layer '" + value.get<std::string>() + "'");
                object.layer_ = layer;
            } else if (key == "active") {
                if (!value.is_boolean()) throw FieldError("'active' must be true or false");
                object.activeSelf_ = value.get<bool>();
            } else if (key == "position") {
                Vec3 p;
                FieldContext none;
                Codec<Vec3>::read(value, p, none);
                object.transform().setLocalPosition(p);
            } else if (key == "rotation") {
                object.transform().setLocalEulerAngles(readRotation(value));
            } else if (key == "scale") {
                object.transform().setLocalScale(readScale(value));
            } else if (key == "name" || key == "components" || key == "children" || key == "template") {
                // handled by buildObject
            } else if (const auto* handler = world_.registry().objectKey(key)) {
                (*handler)(object, value);
            } else if (!OBJECT_KEYS.count(key)) {
                throw FieldError("unknown key '" + key + "'");
            }
        } catch (const FieldError& e) {
            // Rethrown with the file name and object path, which the code that threw does not
            // know.
            fail(&object, e.what());
        } catch (const Json::exception& e) {
            fail(&object, e.what());
        }
    }
    (void)templateOverride;
}

GameObject* SceneBuilder::resolve(GameObject* base, std::string_view path) const {
    // With a base, an empty path or "." means the base itself, and other paths are looked up from
    // it without falling back to the scene.
    if (base) {
        if (path.empty() || path == ".") return base;
        Transform* t = base->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // "/Canvas/Panel" and "Canvas/Panel" are the same: the root name becomes "Canvas" and the rest
    // "Panel".
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto below = [&](GameObject* root) -> GameObject* {
        if (root->name() != rootName) return nullptr;
        if (rest.empty()) return root;
        Transform* t = root->transform().find(rest);
        return t ? &t->gameObject() : nullptr;
    };
    // This file's roots come first, so a new object hides a persistent one of the same path. A
    // root with the right name but no matching descendant does not end the search, because the
    // next root is tried.
    for (GameObject* r : roots_)
        if (GameObject* g = below(r)) return g;
    // Objects that persist from an earlier scene.
    for (GameObject* r : world_.roots())
        if (GameObject* g = below(r)) return g;
    return nullptr;
}

void SceneBuilder::readFields() {
    for (const PendingFields& p : pending_) {
        FieldContext context;
        context.world = &world_;
        context.wholeEntry = true;
        GameObject* base = p.base;
        // The base is captured by value, so the resolver does not depend on the loop's local
        // variable.
        context.resolve = [this, base](std::string_view path) { return resolve(base, path); };
        Fields fields = Fields::reader(*p.entry, context);
        const std::string typeName(p.component->typeName());
        try {
            p.component->describe(fields);
        } catch (const FieldError& e) {
            fail(&p.component->gameObject(), typeName + ": " + e.what());
        } catch (const ResourceError& e) {
            fail(&p.component->gameObject(), typeName + ": " + e.what());
        }
        // A key that describe() never asked for is an error, which catches misspelt fields. "type"
        // and "enabled" are exempt because buildObject() has already used them.
        const auto unknown = fields.untouchedKeys({"type", "enabled"});
        if (!unknown.empty()) fail(&p.component->gameObject(), typeName + ": unknown field '" + unknown.front() + "'");
        // Runs once this component's fields are complete, but components later in the list have
        // not been read yet and still hold their initial values.
        p.component->fieldsChanged();
    }
    // Emptied so that a later build() and readFields() on the same builder do not read these
    // entries again.
    pending_.clear();
}

}  // namespace wh
