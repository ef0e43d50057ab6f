#pragma once

#include <cmath>

#include "platform/core/math.hpp"

namespace wh {

// Rotation about z, in degrees, that turns art pointing along its own −x axis toward `to`.
inline float turnTowardDegrees(Vec3 from, Vec3 to) {
    const Vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float dirX = length > 1e-5f ? d.x / length : 0.0f;
    const float dirY = length > 1e-5f ? d.y / length : 0.0f;
    return std::atan2(dirY, dirX) * 57.29578f + 180.0f;
}

// Moves `current` toward `goal` by at most `maxDelta`, landing on the goal when it is that close.
inline Vec3 moveTowards(Vec3 current, Vec3 goal, float maxDelta) {
    const Vec3 d = goal - current;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance == 0.0f || (maxDelta >= 0.0f && distance <= maxDelta)) return goal;
    return current + d * (maxDelta / distance);
}

}  // namespace wh
