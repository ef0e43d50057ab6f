#pragma once

#include <filesystem>
#include <string>

namespace wh {

// Writes 8-bit RGB pixels (rows `pitch` bytes apart) as a PNG. Tuned for screenshots, which are saved while
// the game waits: no row filters and zlib's fastest level, which on the game's flat art makes files about
// as small as the default settings do, in a tenth of the time. Returns an error message, empty when saved.
std::string writeRgbPng(const std::filesystem::path& file, int width, int height, const unsigned char* pixels,
                        int pitch);

}  // namespace wh
