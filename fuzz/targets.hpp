#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wh::fuzz {

// One entry per loader, shared by the libFuzzer executables and by the test that replays their corpora in
// the ordinary build. Each feeds the bytes through the game's own loader and accepts any error the loader
// reports the way loaders report errors; a crash, a hang, a leak or another exception is the finding.
using Target = int (*)(const std::uint8_t* data, std::size_t size);

int wordList(const std::uint8_t* data, std::size_t size);
int uiStrings(const std::uint8_t* data, std::size_t size);
int scene(const std::uint8_t* data, std::size_t size);
int animation(const std::uint8_t* data, std::size_t size);
int savedFiles(const std::uint8_t* data, std::size_t size);
int script(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    std::string_view name;  // also the folder of its seeds and regressions
    Target run;
};
inline constexpr NamedTarget TARGETS[] = {{"word_list", wordList},  {"ui_strings", uiStrings},   {"scene", scene},
                                          {"animation", animation}, {"saved_files", savedFiles}, {"script", script}};

}  // namespace wh::fuzz
