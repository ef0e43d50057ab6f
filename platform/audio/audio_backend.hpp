#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.hpp"

namespace wh {

// One sounding of a clip, handed out by the backend. Ids are never reused, so a source holding the id of
// a sound that ended (or was cut off for a newer one) reads it as stopped. 0 is no voice.
using VoiceId = std::uint64_t;

struct VoiceRequest {
    // The playing object's path, so a recording backend can say who played what.
    std::string source;
    bool oneShot = false;
    bool loop = false;
    // 0..1; 0 for a muted source, which keeps its place in the clip.
    float volume = 1;
};

// Where sources send their sounds: SDL_mixer on a device, or a silent recorder.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Starts the clip at once. A streamed clip replaces whatever music was playing: there is one stream.
    // Returns 0 when nothing could be played.
    virtual VoiceId play(AudioClip& clip, const VoiceRequest& request) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool playing(VoiceId voice) const = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // Once a frame, with unscaled time: sounds go on while the game is paused.
    virtual void advance(float /*unscaledDelta*/) {}
};

}  // namespace wh
