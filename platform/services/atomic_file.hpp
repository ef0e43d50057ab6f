#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wh {

// Small files that must survive a crash or a power cut at any moment: the settings and the achievements.

// Denied: the permissions forbid reading, which is the owner's choice, not damage. Unreadable: a read
// error, or something that is not a regular file. Oversized: larger than `limit`, refused before reading.
enum class FileReadStatus { Ok, Missing, Denied, Unreadable, Oversized };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Missing;
    std::string content;
    std::string error;  // why the file could not be read
};

FileReadResult readWholeFile(const std::filesystem::path& file, std::uintmax_t limit = UINTMAX_MAX);

// Removes the temporary files that a save interrupted by a crash or a kill left beside `file`
// ("<name>.tmp-XXXXXX"). Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& file);

// Replaces `file` with `content` so that a reader sees the old or the new content, never a mix: a unique
// temporary file in the same directory is written, flushed to disk and renamed over the old one, then the
// directory is flushed so the rename itself is durable. Returns why it failed ("rename: Read-only file
// system"), or nullopt; after a failure the old file is untouched and no temporary file is left.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content);

// Renames a damaged file to "<name>.corrupt-YYYYmmdd-HHMMSS" (local time; "-2", "-3", ... when that name is
// taken) so the player's data can still be looked at. Returns the new path, or the reason it failed.
struct MoveAsideResult {
    std::optional<std::filesystem::path> movedTo;
    std::string error;
};
MoveAsideResult moveAside(const std::filesystem::path& file);

}  // namespace wh
