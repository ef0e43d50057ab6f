#pragma once

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

namespace wh::fuzz {

// The files a target starts from: the shipped files of the kind it reads, its own seeds under
// fuzz/seeds/NAME (for files the game writes rather than ships), and every crash it ever found, under
// fuzz/regressions/NAME. Sorted, so replays run in the same order everywhere.
inline std::vector<std::filesystem::path> seedFiles(const std::filesystem::path& source, std::string_view name) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    auto add = [&](const fs::path& dir, auto keep) {
        std::error_code error;
        if (!fs::is_directory(dir, error)) return;
        for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file() && keep(it->path())) files.push_back(it->path());
    };
    auto all = [](const fs::path&) { return true; };
    auto json = [](const fs::path& p) { return p.extension() == ".json"; };
    if (name == "word_list")
        add(source / "resources", [](const fs::path& p) {
            const std::string file = p.filename().string();
            return p.extension() == ".txt" && file.size() > 6 && file[file.size() - 6] == '_';
        });
    if (name == "ui_strings") add(source / "resources", [](const fs::path& p) { return p.extension() == ".xml"; });
    if (name == "scene") {
        for (const fs::directory_entry& e : fs::directory_iterator(source / "scenes"))
            if (e.is_regular_file() && json(e.path())) files.push_back(e.path());
        add(source / "scenes" / "templates", json);
    }
    if (name == "animation") add(source / "scenes" / "animations", json);
    add(source / "fuzz" / "seeds" / std::string(name), all);
    add(source / "fuzz" / "regressions" / std::string(name), all);
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace wh::fuzz
