/*
 * Maps resource names without extension to files below an ordered list of root directories. The
 * public lookups go through one search, which refuses unsafe names and takes the first regular
 * file that matches. Reading text turns a failed search into an exception, while the other lookups
 * report it as an empty result or the unchanged name. Nothing is cached, so each call asks the
 * file system again.
 */
#include "platform/services/resources.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/services/data_files.hpp"
#include "platform/services/errors.hpp"

namespace wh {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Resource paths come from scene and data files: keep them inside the roots.
bool isSafeResourcePath(std::string_view path) {
    // An absolute path would replace the root when joined to it, and an embedded NUL would cut the
    // name short at the system call.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        // With no further slash, find gives npos and min turns it into the size, so the last
        // segment is checked too. Only a whole segment counts: "a/../b" is refused, "a..b" passes.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

Resources::Resources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

std::vector<std::filesystem::path> Resources::defaultRoots(const std::filesystem::path& executable) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(executable, error);
    if (error) absolute = executable;
    // For /usr/bin/wordhold the roots become /usr/bin/resources and /usr/share/wordhold/resources,
    // in that order.
    const std::filesystem::path dir = absolute.parent_path();
    // Nothing of the machine the game was built on: a build tree links resources/ beside the binary.
    std::vector<std::filesystem::path> roots{dir / "resources",
                                             (dir / ".." / "share" / "wordhold" / "resources").lexically_normal()};
    return roots;
}

std::optional<Resources::Found> Resources::find(std::string_view path,
                                                std::initializer_list<std::string_view> extensions) const {
    if (!isSafeResourcePath(path)) return std::nullopt;
    // Root order outranks extension order: a .json file in the first root wins over a .txt file in
    // the second.
    for (const std::filesystem::path& root : roots_) {
        for (const std::string_view extension : extensions) {
            std::string relative(path);
            relative += extension;
            std::filesystem::path candidate = root / relative;
            // With an error code, a root that is absent or cannot be entered counts as no match
            // instead of throwing.
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) {
                return Found{std::move(candidate), std::move(relative)};
            }
        }
    }
    return std::nullopt;
}

std::string Resources::text(std::string_view path) const {
    // find would refuse this path as well, but the error would then read "missing resource".
    if (!isSafeResourcePath(path)) throw ResourceError(std::string(path), 0, "invalid resource path");
    const std::optional<Found> found = find(path, {".txt", ".xml", ".json"});
    if (!found) throw ResourceError(std::string(path), 0, "missing resource");
    std::string text = readDataFile(found->file, found->relative);
    if (text.starts_with(UTF8_BOM)) text.erase(0, UTF8_BOM.size());
    return text;
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions) const {
    std::optional<Found> found = find(path, extensions);
    if (!found) return std::nullopt;
    return std::move(found->file);
}

std::string Resources::displayName(std::string_view path, std::initializer_list<std::string_view> extensions) const {
    const std::optional<Found> found = find(path, extensions);
    return found ? found->relative : std::string(path);
}

}  // namespace wh
