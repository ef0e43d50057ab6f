/*
 * Turns a component's fields and calls into voices on the world's audio backend, which it borrows
 * from AudioStage. voice_ holds the source's own clip and oneShots_ the overlapping ones; both may
 * hold ids of sounds that have ended, which the backends ignore. Volume changes and stops go to
 * all of them.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio_stage.hpp"
#include "platform/core/world.hpp"

namespace wh {

void AudioSource::operations(Operations& o) {
    o.add("play", &AudioSource::play);
    o.add("stop", &AudioSource::stop);
    o.add("playOneShot", &AudioSource::playOneShot);
    o.add("setMute", &AudioSource::setMute);
}

void AudioSource::describe(Fields& f) {
    f.asset("clip", clip);
    f.value("mute", mute);
    f.value("loop", loop);
    f.value("playOnAwake", playOnAwake);
    f.value("volume", volume);
    // Shown in dumps and checked by scripts, never set from outside.
    if (f.mode() != Fields::Mode::Read) {
        bool playing = isPlaying();
        f.value("isPlaying", playing);
    }
}

void AudioSource::awake() { backend(); }

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stopAll(); }

// Harmless after onDisable: stopAll has already forgotten the voices.
void AudioSource::onDestroy() { stopAll(); }

// Only volume and mute reach sounds already playing; a new clip or loop waits for the next play().
void AudioSource::fieldsChanged() { applyVolume(); }

AudioBackend* AudioSource::backend() {
    // A world without the audio module (a bare test world) simply hears nothing.
    if (!backend_)
        if (auto* stage = world().stage<AudioStage>()) backend_ = &stage->backend();
    return backend_;
}

VoiceRequest AudioSource::request(bool oneShot) const {
    VoiceRequest r;
    r.source = gameObject().path();
    r.oneShot = oneShot;
    // A looping one-shot would sound until stopAll, so loop applies to the own clip only.
    r.loop = !oneShot && loop;
    r.volume = audibleVolume();
    return r;
}

float AudioSource::audibleVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::playOneShot(const Asset<AudioClip>& oneShot) {
    AudioBackend* b = backend();
    // Like a disabled speaker: nothing would stop the sound when the source came back.
    if (!b || !oneShot || !isActiveAndEnabled()) return;
    // Forgets ended shots first, so the list does not grow with every play.
    std::erase_if(oneShots_, [b](VoiceId v) { return !b->playing(v); });
    if (const VoiceId v = b->play(*oneShot.get(), request(true))) oneShots_.push_back(v);
}

void AudioSource::play() {
    AudioBackend* b = backend();
    if (!b || !isActiveAndEnabled()) return;
    b->stop(voice_);
    // Without a clip, play() just silences the old one.
    voice_ = clip ? b->play(*clip.get(), request(false)) : 0;
}

void AudioSource::stop() { stopAll(); }

bool AudioSource::isPlaying() const { return backend_ && voice_ != 0 && backend_->playing(voice_); }

void AudioSource::setMute(bool muted) {
    mute = muted;
    applyVolume();
}

void AudioSource::applyVolume() {
    AudioBackend* b = backend();
    if (!b) return;
    const float v = audibleVolume();
    b->setVolume(voice_, v);
    for (VoiceId shot : oneShots_) b->setVolume(shot, v);
}

void AudioSource::stopAll() {
    // Reads the pointer without looking it up: if it is still null, nothing was ever played.
    if (!backend_) return;
    backend_->stop(voice_);
    for (VoiceId shot : oneShots_) backend_->stop(shot);
    voice_ = 0;
    oneShots_.clear();
}

}  // namespace wh
