/*
 * Turns the live state of a world into JSON. dumpFrame walks the objects and calls dumpObject for
 * those in range, which calls dumpComponent for each component. Ordered JSON keeps the keys in the
 * order they are written, so two dumps can be compared as text.
 */
#include "platform/app/dump.hpp"

#include <map>

#include "platform/core/fields.hpp"
#include "platform/core/world.hpp"

namespace wh {

nlohmann::ordered_json dumpComponent(World& world, Component& component) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    FieldContext context;
    context.world = &world;
    // The component lists its own fields through describe and the writer puts them into fields, so
    // no list of fields is kept here.
    Fields writer = Fields::writer(fields, context);
    component.describe(writer);
    return fields;
}

nlohmann::ordered_json dumpObject(World& world, GameObject& object) {
    nlohmann::ordered_json components = nlohmann::ordered_json::object();
    std::map<std::string, int, std::less<>> seen;
    for (const auto& c : object.components()) {
        std::string key(c->typeName());
        // Keys must differ or a later component would overwrite an earlier one of its type: three
        // of type T become T, T#2 and T#3.
        const int count = ++seen[key];
        if (count > 1) key += "#" + std::to_string(count);
        components[key] = dumpComponent(world, *c);
    }
    const Vec3 p = object.transform().position();
    return {{"path", object.path()},
            {"active", object.activeSelf()},
            {"tag", object.tag()},
            {"layer", world.layerName(object.layer())},
            {"position", {shortestDecimal(p.x), shortestDecimal(p.y), shortestDecimal(p.z)}},
            {"rotation", shortestDecimal(normaliseDegrees(object.transform().rotationZ()))},
            {"components", std::move(components)}};
}

nlohmann::ordered_json dumpFrame(World& world, GameObject* under) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    world.forEachObject([&](GameObject& o) {
        // A null under lets everything through; otherwise under itself is kept along with what
        // lies below it.
        if (under && &o != under && !o.transform().isChildOf(under->transform())) return;
        objects.push_back(dumpObject(world, o));
    });
    const Time& t = world.time();
    return {{"frame", t.frameCount()},
            {"time", shortestDecimal(t.time())},
            {"unscaledTime", shortestDecimal(t.unscaledTime())},
            {"timeScale", shortestDecimal(t.timeScale())},
            {"scene", world.sceneName()},
            {"objects", std::move(objects)}};
}

}  // namespace wh
