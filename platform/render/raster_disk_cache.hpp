#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace wh {

// Rasterised art kept on disk between runs, so the next start copies pixels instead of rasterising SVG
// again. An entry is named by its key: the art's file, its size and modification time, and the size and
// tint it was rasterised at; editing the art changes the key and the old entry is never read again.
//
// Entries are written to a unique temporary file and renamed into place, so a reader sees a whole entry
// or none; one that is damaged anyway (a full disk, a crash, a stray edit) fails its checksum, is removed
// and made again. The folder is bounded: past `byteLimit` the entries least recently used make way.
// Any failure to read or write only costs the rasterising the cache would have saved.
class RasterDiskCache {
  public:
    static constexpr std::uintmax_t DEFAULT_BYTE_LIMIT = std::uintmax_t{32} << 20;

    // An empty folder turns the cache off.
    explicit RasterDiskCache(std::filesystem::path folder, std::uintmax_t byteLimit = DEFAULT_BYTE_LIMIT,
                             std::function<void(std::string_view)> log = {});

    // The key of the art in `file` rasterised `width` x `height` with a tint (RGBA), in a way of making it
    // (`how`: rasters made differently must not share a key); empty when the file's size or time cannot be
    // read.
    static std::string keyFor(const std::filesystem::path& file, int width, int height, std::uint32_t tint,
                              std::string_view how);

    // The surface kept under `key`, or null (none, or damaged: then it is removed).
    SDL_Surface* load(const std::string& key) const;
    // Keeps a 32-bit surface under `key`. False when it could not be written.
    bool store(const std::string& key, SDL_Surface* surface);

    bool enabled() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path entryFile(const std::string& key) const;

  private:
    void trim();

    std::filesystem::path folder_;
    std::uintmax_t byteLimit_;
    std::function<void(std::string_view)> log_;
};

}  // namespace wh
