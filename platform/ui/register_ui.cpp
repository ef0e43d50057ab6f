#include "platform/ui/register_ui.hpp"

#include "platform/core/world.hpp"

namespace wh {

void registerUiTypes(World& /*world*/, bool /*headless*/) {}

}  // namespace wh
