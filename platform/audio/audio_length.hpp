#pragma once

#include <filesystem>

namespace wh {

// The playing time of a sound file in seconds, read from its headers alone (Ogg Vorbis or Opus, WAV,
// FLAC): decoding a whole music track just to learn its length would cost more than the rest of start-up.
// Throws ResourceError naming the file when it cannot be read or is not one of those formats.
double readAudioLength(const std::filesystem::path& file);

}  // namespace wh
