/*
 * Gives a world its audio: the AudioSource type and an AudioStage holding either the mixer or the
 * silent backend.
 */
#include "platform/audio/register_audio.hpp"

#include <memory>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_stage.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/audio/sdl_mixer_backend.hpp"
#include "platform/core/world.hpp"

namespace wh {

void registerAudioTypes(World& world, bool headless) {
    world.registry().add<AudioSource>("AudioSource");
    std::unique_ptr<AudioBackend> backend;
    if (!headless) {
        std::string error;
        backend = SdlMixerBackend::open(world.log(), error);
        // A machine without a sound device still plays the game, silently.
        if (!backend) world.log().write("audio: no sound device, playing silent (" + error + ")");
    }
    // Reached when headless and when the device failed to open, so AudioStage, which dereferences
    // its backend unchecked, has one.
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    world.addStage(std::make_unique<AudioStage>(std::move(backend)));
}

}  // namespace wh
