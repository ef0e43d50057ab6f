#include "platform/audio/audio_stage.hpp"

#include "platform/core/world.hpp"

namespace wh {

// At the start of the frame, so a clip that ran out during the last frame reads as stopped in this
// frame's update().
void AudioStage::beginFrame(World& world) { backend_->advance(world.time().unscaledDeltaTime()); }

}  // namespace wh
