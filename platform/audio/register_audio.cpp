#include "platform/audio/register_audio.hpp"

#include "platform/core/world.hpp"

namespace wh {

void registerAudioTypes(World& /*world*/, bool /*headless*/) {}

}  // namespace wh
