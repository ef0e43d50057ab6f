#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace wh {

// The silent backend of headless runs and machines without a sound device. It keeps the same state a
// mixer would (which voices sound, at what volume, until their clip's length has passed) and records the
// latest plays, so tests and scripts can ask what was heard. Only the latest: a player without a sound
// device plays on this backend for hours.
class NullAudioBackend : public AudioBackend {
  public:
    struct Played {
        std::string clip;
        std::string source;
        bool oneShot = false;
    };
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        std::string source;
        bool oneShot = false;
        bool loop = false;
        bool streamed = false;
        float volume = 1;
        double elapsed = 0;
        double length = 0;
    };

    VoiceId play(AudioClip& clip, const VoiceRequest& request) override;
    void stop(VoiceId voice) override;
    bool playing(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume) override;
    void advance(float unscaledDelta) override;

    // At least the last KEPT_PLAYS plays since the start (or the last clearPlayed), oldest first.
    static constexpr std::size_t KEPT_PLAYS = 4096;
    const std::vector<Played>& played() const { return played_; }
    int playCount(std::string_view clip) const;
    void clearPlayed() { played_.clear(); }
    // What sounds now, oldest first.
    const std::vector<Voice>& voices() const { return voices_; }
    const Voice* voice(VoiceId id) const;

  private:
    std::vector<Played> played_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace wh
