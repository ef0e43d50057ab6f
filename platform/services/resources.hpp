#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

// The game's files under resources/, named by path without extension ("ENG/ENG", "art/flag_tr").
// Several roots are searched in order, so a build tree, an installed tree and the source tree all work.
class Resources {
  public:
    explicit Resources(std::vector<std::filesystem::path> roots);

    // <exe dir>/resources, <exe dir>/../share/wordhold/resources, then the source tree's resources/.
    static std::vector<std::filesystem::path> defaultRoots(const std::filesystem::path& executable);

    // A text resource: tries .txt, .xml, .json. A leading UTF-8 byte-order mark is dropped. Throws
    // ResourceError(path, 0, ...) when the resource is missing or cannot be read.
    std::string text(std::string_view path) const;
    // The file for a resource path and candidate extensions (".svg", ".ogg"), or nullopt.
    std::optional<std::filesystem::path> locate(std::string_view path,
                                                std::initializer_list<std::string_view> extensions) const;
    // The found file relative to its root, with extension ("ENG/ENG.xml"), for error messages; the path
    // as given when nothing is found.
    std::string displayName(std::string_view path, std::initializer_list<std::string_view> extensions) const;

  private:
    struct Found {
        std::filesystem::path file;
        std::string relative;
    };
    std::optional<Found> find(std::string_view path, std::initializer_list<std::string_view> extensions) const;

    std::vector<std::filesystem::path> roots_;
};

}  // namespace wh
