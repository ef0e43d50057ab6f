#include "platform/render/register_render.hpp"

#include "platform/core/world.hpp"

namespace wh {

void registerRenderTypes(World& /*world*/, bool /*headless*/) {}

}  // namespace wh
