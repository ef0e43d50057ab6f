#include "platform/audio/audio_clip.hpp"

#include "platform/audio/audio_length.hpp"
#include "platform/core/world.hpp"
#include "platform/services/errors.hpp"

namespace wh {

namespace {

// Music is long enough that decoding it whole would stall loading and hold megabytes; it is streamed.
constexpr std::string_view STREAMED_FOLDER = "music/";

}  // namespace

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::load(World& world, const std::string& path) {
    const Resources& resources = *world.services().resources;
    const auto file = resources.locate(path, {".ogg", ".wav", ".flac"});
    if (!file) throw ResourceError(path, 0, "no sound file (.ogg, .wav or .flac) for this path");
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->file = *file;
    // A sound is never worth ending the game for: a file that is there but does not decode plays as
    // silence, said once here (the backend will not be able to decode it either).
    try {
        clip->length = static_cast<float>(readAudioLength(*file));
    } catch (const ResourceError& e) {
        world.log().write(std::string("audio: ") + e.what() + "; it stays silent");
    }
    clip->streamed = path.starts_with(STREAMED_FOLDER);
    return clip;
}

}  // namespace wh
