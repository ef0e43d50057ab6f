#include "platform/app/platform_types.hpp"

#include "platform/core/world.hpp"

namespace wh {

void registerPlatformTypes(World& /*world*/, bool /*headless*/) {}

}  // namespace wh
