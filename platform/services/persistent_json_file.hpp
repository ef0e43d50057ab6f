#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

namespace wh {

class Log;

// The keeping policy shared by the settings and the achievements: one JSON object in one file, every
// save atomic. A damaged file is moved aside and the data starts empty. A file that cannot be read, or a
// damaged one that cannot be moved, is never touched again: the owner goes on from memory, because a
// later save would destroy the player's data for good. Each kind of failure is logged once, not on
// every save.
class PersistentJsonFile {
  public:
    // `what` starts the log lines ("settings", "achievements").
    PersistentJsonFile(std::filesystem::path file, Log& log, std::string what);

    // Returns the stored object, or an empty one for a fresh install or a file set aside. `validate` says
    // why a parsed object cannot be used ("" when it can).
    nlohmann::json load(const std::function<std::string(const nlohmann::json&)>& validate);
    void save(const nlohmann::json& object);

    const std::filesystem::path& file() const { return file_; }
    // False once the file has been left alone for the player's sake: saves are skipped.
    bool saving() const { return saving_; }

  private:
    void reportOnce(const std::string& kind, const std::string& line);

    std::filesystem::path file_;
    Log& log_;
    std::string what_;
    bool saving_ = true;
    std::set<std::string> reported_;
};

}  // namespace wh
