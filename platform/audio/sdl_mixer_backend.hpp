#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace wh {

class Log;

// Sound through SDL_mixer: effects decoded once into chunks and mixed on channels of their own, music
// streamed from its file on the mixer's single music stream.
class SdlMixerBackend : public AudioBackend {
  public:
    // Enough channels that a crowded battle does not cut its own sounds short.
    static constexpr int CHANNELS = 64;
    static constexpr int FREQUENCY = 44100;

    // Opens the audio device; nullptr, with the reason in `error`, when there is none.
    static std::unique_ptr<SdlMixerBackend> open(Log& log, std::string& error);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    VoiceId play(AudioClip& clip, const VoiceRequest& request) override;
    void stop(VoiceId voice) override;
    bool playing(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume) override;

  private:
    struct Decoded;

    explicit SdlMixerBackend(Log& log);
    // The clip's chunk or music, decoded or opened on first use; false when that failed (logged once).
    bool prepare(AudioClip& clip);
    int freeChannel() const;
    // The channel a voice was given, or -1 for music; channelCount() when the id names no channel.
    int channelOf(VoiceId voice) const;
    void pauseMusicWhenSilent(float volume);

    Log& log_;
    // Which voice each channel last played, so the id of a cut-off sound reads as stopped.
    std::vector<VoiceId> channelVoices_;
    VoiceId musicVoice_ = 0;
    std::uint64_t nextSerial_ = 1;
    // Everything decoded, to free while the mixer is still open; clips share it and outlive the mixer.
    std::vector<std::shared_ptr<Decoded>> decoded_;
    std::unordered_set<std::string> failed_;
};

}  // namespace wh
