#pragma once

#include <nlohmann/json.hpp>

namespace wh {

class Component;
class GameObject;
class World;

// One component's public fields as JSON.
nlohmann::ordered_json dumpComponent(World& world, Component& component);
// An object as the script command `dump` prints it: path, active, tag, layer, world position, world
// rotation about z in [0, 360) and its components keyed by type ("Type#2" for a second of one type).
nlohmann::ordered_json dumpObject(World& world, GameObject& object);
// The frame line: clock, scene and the objects under `under` (all objects when null), in scene order.
nlohmann::ordered_json dumpFrame(World& world, GameObject* under);

}  // namespace wh
