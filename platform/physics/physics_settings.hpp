#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/math.hpp"

namespace wh {

// The physics part of scenes/project.json:
//
//   "physics": {
//     "gravity": [0, -9.81],                  world units per second squared; absent: [0, -9.81]
//     "bounds": [[-30, -20], [30, 30]],       [min corner, max corner]: a dynamic body whose origin leaves
//                                             this box is destroyed with its object; absent: no bounds
//     "ignore": [["Dead", "Default"], ...]    pairs of layer names that never touch, in either order;
//                                             absent: every layer touches every layer
//   }
//
// A layer name that the project's "layers" list does not know is an error, so a typo cannot quietly
// switch a pair back on.
struct PhysicsSettings {
    // Layers are matched by bit; objects on a layer beyond the mask's width touch everything.
    static constexpr int MAX_LAYERS = 32;

    Vec2 gravity{0, -9.81f};
    bool hasBounds = false;
    Vec2 boundsMin;
    Vec2 boundsMax;
    std::array<std::uint32_t, MAX_LAYERS> ignored{};  // bit b of ignored[a]: layers a and b never touch

    bool layersCollide(int a, int b) const {
        if (a < 0 || b < 0 || a >= MAX_LAYERS || b >= MAX_LAYERS) return true;
        return (ignored[static_cast<std::size_t>(a)] & (1u << b)) == 0;
    }
    bool inBounds(Vec2 p) const {
        return !hasBounds || (p.x >= boundsMin.x && p.x <= boundsMax.x && p.y >= boundsMin.y && p.y <= boundsMax.y);
    }

    // Throws a ResourceError naming `file` when the section is malformed.
    static PhysicsSettings fromProject(const nlohmann::ordered_json& project,
                                       const std::function<int(std::string_view)>& layerIndex, const std::string& file);
};

}  // namespace wh
