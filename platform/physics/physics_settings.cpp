/*
 * Turns the optional "physics" section of a project's JSON into a PhysicsSettings. It starts from
 * the defaults and overwrites only what the section names, so absent keys keep their default.
 * Malformed values throw a ResourceError instead of being skipped, and the caller then gets no
 * settings at all. Layer names become indices through the caller's function, so layers must be
 * known before this runs.
 */
#include "platform/physics/physics_settings.hpp"

#include "platform/services/errors.hpp"

namespace wh {

namespace {

using Json = nlohmann::ordered_json;

Vec2 readPoint(const Json& j, const std::string& file, const char* what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw ResourceError(file, 0, std::string("physics.") + what + ": expected [x, y], got " + j.dump());
    return {j[0].get<float>(), j[1].get<float>()};
}

}  // namespace

PhysicsSettings PhysicsSettings::fromProject(const Json& project,
                                             const std::function<int(std::string_view)>& layerIndex,
                                             const std::string& file) {
    PhysicsSettings s;
    auto section = project.find("physics");
    if (section == project.end()) return s;
    if (!section->is_object()) throw ResourceError(file, 0, "'physics' must be an object");

    if (auto g = section->find("gravity"); g != section->end()) s.gravity = readPoint(*g, file, "gravity");

    if (auto b = section->find("bounds"); b != section->end()) {
        if (!b->is_array() || b->size() != 2)
            throw ResourceError(file, 0, "physics.bounds: expected [[minX, minY], [maxX, maxY]], got " + b->dump());
        s.boundsMin = readPoint((*b)[0], file, "bounds");
        s.boundsMax = readPoint((*b)[1], file, "bounds");
        // Equal coordinates pass, so a box of zero width or height is accepted.
        if (s.boundsMin.x > s.boundsMax.x || s.boundsMin.y > s.boundsMax.y)
            throw ResourceError(file, 0, "physics.bounds: the first corner must be the lower left one");
        s.hasBounds = true;
    }

    if (auto ig = section->find("ignore"); ig != section->end()) {
        if (!ig->is_array()) throw ResourceError(file, 0, "physics.ignore: expected an array of [layer, layer] pairs");
        for (const Json& pair : *ig) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                throw ResourceError(file, 0, "physics.ignore: expected [\"Layer\", \"Layer\"], got " + pair.dump());
            int index[2];
            for (int i = 0; i < 2; ++i) {
                const std::string name = pair[static_cast<std::size_t>(i)].get<std::string>();
                index[i] = layerIndex(name);
                // A negative index is how layerIndex reports a name it does not know.
                if (index[i] < 0) throw ResourceError(file, 0, "physics.ignore: unknown layer '" + name + "'");
                // Must come before the masks are written: index 32 would lie past the end of the
                // array and shift a 32-bit value by its full width.
                if (index[i] >= MAX_LAYERS)
                    throw ResourceError(
                        file, 0,
                        "physics.ignore: layer '" + name + "' is beyond the first " + std::to_string(MAX_LAYERS));
            }
            // Both directions are set so that layersCollide needs one lookup, whatever the order
            // of its arguments. For layers 2 and 5, ignored[2] gains bit 5 (32) and ignored[5]
            // gains bit 2 (4). A repeated pair changes nothing.
            s.ignored[static_cast<std::size_t>(index[0])] |= 1u << index[1];
            s.ignored[static_cast<std::size_t>(index[1])] |= 1u << index[0];
        }
    }
    return s;
}

}  // namespace wh
