#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/services/persistent_json_file.hpp"

namespace wh {

class Log;

// 32-bit integers by key, kept in one JSON file (an object of key -> integer). Every change is saved at
// once and atomically, so a crash at any moment leaves the old settings or the new ones. A damaged file
// is moved aside to "<name>.corrupt-<YYYYmmdd-HHMMSS>" and the game starts from its defaults; a file that
// cannot be read or written is never overwritten or moved, and the store goes on from memory.
class SettingsStore {
  public:
    SettingsStore(std::filesystem::path file, Log& log);

    std::int32_t getInt(const std::string& key) const;  // absent reads 0
    void setInt(const std::string& key, std::int32_t value);
    bool hasKey(const std::string& key) const;
    const std::filesystem::path& file() const { return storage_.file(); }

  private:
    void save();

    PersistentJsonFile storage_;
    std::map<std::string, std::int32_t> values_;
};

// $XDG_DATA_HOME/wordhold, or ~/.local/share/wordhold; created when missing.
std::filesystem::path defaultDataDirectory();

// $XDG_CACHE_HOME/wordhold, or ~/.cache/wordhold: what can be made again (rasterised art), kept apart
// from the player's data so that a backup or a clean-up of caches treats it as such. Not created here.
std::filesystem::path defaultCacheDirectory();

}  // namespace wh
