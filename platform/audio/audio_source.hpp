#pragma once

#include "platform/audio/audio_clip.hpp"
#include "platform/core/fields.hpp"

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
};

}  // namespace wh
