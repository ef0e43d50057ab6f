#include "platform/audio/null_audio_backend.hpp"

#include <algorithm>

namespace wh {

VoiceId NullAudioBackend::play(AudioClip& clip, const VoiceRequest& request) {
    // As with the mixer, a new music stream cuts off the old one.
    if (clip.streamed) std::erase_if(voices_, [](const Voice& v) { return v.streamed; });
    // The older half goes at once, so that keeping the latest costs no more per play than keeping all.
    if (played_.size() >= 2 * KEPT_PLAYS)
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(KEPT_PLAYS));
    played_.push_back({clip.path, request.source, request.oneShot});
    Voice v;
    v.id = nextId_++;
    v.clip = clip.path;
    v.source = request.source;
    v.oneShot = request.oneShot;
    v.loop = request.loop;
    v.streamed = clip.streamed;
    v.volume = request.volume;
    v.length = clip.length;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void NullAudioBackend::stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

bool NullAudioBackend::playing(VoiceId id) const { return id != 0 && voice(id) != nullptr; }

void NullAudioBackend::setVolume(VoiceId id, float volume) {
    for (Voice& v : voices_)
        if (v.id == id) v.volume = volume;
}

void NullAudioBackend::advance(float unscaledDelta) {
    for (Voice& v : voices_) v.elapsed += unscaledDelta;
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.elapsed >= v.length; });
}

int NullAudioBackend::playCount(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(played_.begin(), played_.end(), [clip](const Played& p) { return p.clip == clip; }));
}

const NullAudioBackend::Voice* NullAudioBackend::voice(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

}  // namespace wh
