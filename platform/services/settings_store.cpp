/*
 * Keeps integer settings in a map that is filled from a JSON file at construction and written back
 * whole after each real change. Validation runs inside the load, before any value is converted, so
 * the map holds only checked numbers. The free functions choose the per-user data and cache
 * directories from the environment, with the home directory as the base when the variable is of no
 * use.
 */
#include "platform/services/settings_store.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace wh {

namespace {

// Returns the reason for refusal, or an empty string. One bad value refuses the whole object, so
// settings are never loaded in part.
std::string validateSettings(const nlohmann::json& stored) {
    if (!stored.is_object()) return "not a JSON object";
    for (const auto& [key, value] : stored.items()) {
        if (!value.is_number_integer()) return "value of \"" + key + "\" is not an integer";
        // The parser stores non-negative integers as unsigned. Reading a huge one as signed could
        // wrap it into range, so each kind is compared in its own type: 2147483648 is refused,
        // -2147483648 fits.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                              : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) return "value of \"" + key + "\" is out of the 32-bit range";
    }
    return {};
}

std::filesystem::path homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // The strings of entry point into this buffer; the returned path copies pw_dir before the
    // buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and then only found, left null, tells.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return std::filesystem::current_path();
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Log& log) : storage_(std::move(file), log, "settings") {
    const nlohmann::json stored = storage_.load(validateSettings);
    for (const auto& [key, value] : stored.items()) values_[key] = value.get<std::int32_t>();
}

std::int32_t SettingsStore::getInt(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void SettingsStore::setInt(const std::string& key, std::int32_t value) {
    // A new key is saved even with value 0: getInt reads the same as before, but hasKey changes.
    // Setting an equal value again costs no write.
    const auto [slot, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (slot->second == value) return;
        slot->second = value;
    }
    save();
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.contains(key); }

void SettingsStore::save() { storage_.save(nlohmann::json(values_)); }

namespace {

// The XDG rules ignore a relative value.
std::filesystem::path xdgBase(const char* variable, const std::filesystem::path& fallbackUnderHome) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
    return homeDirectory() / fallbackUnderHome;
}

}  // namespace

std::filesystem::path defaultCacheDirectory() { return xdgBase("XDG_CACHE_HOME", ".cache") / "wordhold"; }

std::filesystem::path defaultDataDirectory() {
    std::filesystem::path directory = xdgBase("XDG_DATA_HOME", std::filesystem::path(".local") / "share") / "wordhold";
    std::error_code error;
    std::filesystem::create_directories(directory, error);  // a failure shows when the store saves
    return directory;
}

}  // namespace wh
