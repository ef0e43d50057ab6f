#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace wh {

// Limits far above any file the game ships, so that a damaged or hostile file is refused with an error
// that names it, instead of exhausting the memory or the stack. The largest shipped data file (the game
// scene) is about 240 KB; the deepest JSON nests 14 levels, the deepest object tree 5.
constexpr std::uintmax_t MAX_DATA_FILE_BYTES = std::uintmax_t{4} << 20;
constexpr std::uintmax_t MAX_SAVED_FILE_BYTES = std::uintmax_t{1} << 20;  // settings, achievements
constexpr int MAX_JSON_DEPTH = 128;
constexpr int MAX_XML_DEPTH = 32;
constexpr int MAX_OBJECT_DEPTH = 32;  // children below children in a scene or template

// Reads a whole data file; a missing, unreadable or oversized one throws ResourceError(shownName, 0, ...)
// before anything is read.
std::string readDataFile(const std::filesystem::path& file, const std::string& shownName,
                         std::uintmax_t limit = MAX_DATA_FILE_BYTES);

// Parses JSON with the nesting limit. Throws ResourceError(shownName, line, ...) on malformed or too deep
// input.
nlohmann::ordered_json parseJsonData(std::string_view text, const std::string& shownName);
nlohmann::json parsePlainJsonData(std::string_view text, const std::string& shownName);

// The 1-based line of a byte offset, for errors of parsers that report offsets.
int lineOfOffset(std::string_view text, std::size_t offset);

}  // namespace wh
