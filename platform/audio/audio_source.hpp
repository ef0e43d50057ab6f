#pragma once

#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/operations.hpp"

namespace wh {

// Plays clips on its object. playOneShot overlaps with whatever plays; play() restarts the source's own
// clip. A muted source keeps playing silently, so unmuting mid-clip resumes the sound where it is.
class AudioSource : public Component {
  public:
    Asset<AudioClip> clip;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;

    void describe(Fields& f) override;
    void awake() override;
    void onDisable() override;
    void onDestroy() override;
    void fieldsChanged() override;

    void playOneShot(const Asset<AudioClip>& clip);
    void play();
    void stop();
    void setClip(const Asset<AudioClip>& newClip) { clip = newClip; }
    // True while the source's own clip (set with setClip and started with play) is still sounding.
    bool isPlaying() const;
    void setMute(bool muted);

    // For buttons, animation events and scripts.
    static void operations(Operations& o);

  private:
    // Play on awake means whenever the object comes (back) into the scene.
    void onEnable() override;
    AudioBackend* backend();
    VoiceRequest request(bool oneShot) const;
    float audibleVolume() const;
    void applyVolume();
    void stopAll();

    AudioBackend* backend_ = nullptr;
    VoiceId voice_ = 0;  // the source's own clip
    std::vector<VoiceId> oneShots_;
};

}  // namespace wh
