/*
 * Keeps each raster in a file of its own: a raw Header, the full key, then the pixels packed row
 * on row. entryFile() hashes the key into the file's name, so two keys can land on one name;
 * load() therefore compares the stored key in full before it uses the pixels. store() must write
 * exactly the layout load() reads. Modification times double as the record of use: load() renews
 * them, and trim(), which ends each successful store(), removes the oldest entries first.
 */
#include "platform/render/raster_disk_cache.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace wh {

namespace {

// A change to Header or to what follows it needs a new value here, so that load() drops older
// entries instead of misreading them.
constexpr std::array<char, 8> MAGIC{'W', 'H', 'R', 'A', 'S', 'T', '0', '1'};
constexpr const char* EXTENSION = ".raster";
// Sits in the middle of a temporary's name, before the six characters mkstemp() fills in, so
// trim() looks for it anywhere in the name.
constexpr const char* TEMPORARY = ".tmp-";
// Bounds the pixel buffer a damaged header can make load() allocate: at most 8192 * 8192 * 4
// bytes, 256 MiB.
constexpr int MAX_SIDE = 8192;
constexpr std::uint32_t MAX_KEY = 4096;
// A temporary file older than this was left by a run that died while writing it.
constexpr auto STALE_TEMPORARY = std::chrono::minutes(10);

// Written and read as raw memory, so field order, sizes and the machine's byte order are all part
// of the file format.
struct Header {
    std::array<char, 8> magic{};
    std::uint32_t keyLength = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t format = 0;
    std::uint64_t checksum = 0;
};

// Entry names come from this, so its result has to stay the same from run to run, which std::hash
// does not promise.
std::uint64_t fnv1a(std::string_view text, std::uint64_t h = 14695981039346656037ull) {
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Eight bytes at a step: a damaged entry is told from a whole one, at memory speed.
std::uint64_t checksumOf(std::string_view key, const unsigned char* bytes, std::size_t size) {
    std::uint64_t h = fnv1a(key);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 1099511628211ull;
        h ^= h >> 29;
    }
    // Pixels take four bytes, so an odd number of them leaves a tail: 3x3 pixels are 36 bytes,
    // four words and four single bytes.
    for (; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

}  // namespace

RasterDiskCache::RasterDiskCache(std::filesystem::path folder, std::uintmax_t byteLimit,
                                 std::function<void(std::string_view)> log)
    : folder_(std::move(folder)), byteLimit_(byteLimit), log_(std::move(log)) {}

std::string RasterDiskCache::keyFor(const std::filesystem::path& file, int width, int height, std::uint32_t tint,
                                    std::string_view how) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return {};
    const auto time = std::filesystem::last_write_time(file, error);
    if (error) return {};
    // A relative path could give the same key to different files when runs start in different
    // folders.
    const auto absolute = std::filesystem::absolute(file, error);
    char tail[96];
    std::snprintf(tail, sizeof tail, "|%ju|%lld|%dx%d|%08x", static_cast<std::uintmax_t>(size),
                  static_cast<long long>(time.time_since_epoch().count()), width, height, tint);
    return (error ? file : absolute).string() + tail + "|" + std::string(how);
}

std::filesystem::path RasterDiskCache::entryFile(const std::string& key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(fnv1a(key)));
    return folder_ / (std::string(name) + EXTENSION);
}

// The caller owns the surface returned and has to free it.
SDL_Surface* RasterDiskCache::load(const std::string& key) const {
    if (!enabled() || key.empty()) return nullptr;
    const std::filesystem::path file = entryFile(key);
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    // Whatever is wrong with an entry, it is dropped and made again.
    const auto damaged = [&](const char* why) -> SDL_Surface* {
        in.close();
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        if (log_) log_("art cache: " + file.filename().string() + " " + why + "; made again");
        return nullptr;
    };
    Header h;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return damaged("is cut short");
    if (h.magic != MAGIC) return damaged("is not an entry of this version");
    if (h.keyLength != key.size() || h.keyLength > MAX_KEY) return nullptr;  // another key's entry: a clash of names
    std::string stored(h.keyLength, '\0');
    if (!in.read(stored.data(), static_cast<std::streamsize>(stored.size()))) return damaged("is cut short");
    // A clash leaves the other key's entry in place; a store() under this key would replace it.
    if (stored != key) return nullptr;
    if (h.width <= 0 || h.height <= 0 || h.width > MAX_SIDE || h.height > MAX_SIDE)
        return damaged("names an impossible size");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, h.format);
    if (!surface) return damaged("names an unknown pixel format");
    const std::size_t rowBytes = static_cast<std::size_t>(h.width) * 4;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(h.height));
    // Bytes left over after the pixels count as damage too, hence the peek for the end of the
    // file.
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size())) ||
        in.peek() != std::char_traits<char>::eof() || checksumOf(key, pixels.data(), pixels.size()) != h.checksum) {
        SDL_FreeSurface(surface);
        return damaged("does not match its checksum");
    }
    // The file holds rows without padding, while the surface's pitch may be wider than rowBytes.
    for (int y = 0; y < h.height; ++y)
        std::memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    pixels.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    // Used now: the last to make way when the folder is trimmed.
    std::error_code ignored;
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ignored);
    return surface;
}

bool RasterDiskCache::store(const std::string& key, SDL_Surface* surface) {
    if (!enabled() || key.empty() || key.size() > MAX_KEY || !surface || surface->format->BytesPerPixel != 4)
        return false;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(surface->w) * 4;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(surface->h));
    // Surfaces with RLE acceleration have readable pixels only while locked.
    if (SDL_LockSurface(surface) != 0) return false;
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(
            pixels.data() + static_cast<std::size_t>(y) * rowBytes,
            static_cast<const unsigned char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
            rowBytes);
    SDL_UnlockSurface(surface);
    Header h;
    h.magic = MAGIC;
    h.keyLength = static_cast<std::uint32_t>(key.size());
    h.width = surface->w;
    h.height = surface->h;
    h.format = surface->format->format;
    h.checksum = checksumOf(key, pixels.data(), pixels.size());

    // A unique temporary beside the entry, renamed over it when whole: readers never see half an entry.
    // Not flushed to disk: a cache that a power cut damages is only made again.
    const std::filesystem::path file = entryFile(key);
    std::string temporary = file.string() + TEMPORARY + "XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    FILE* out = fdopen(fd, "wb");
    bool ok = out != nullptr;
    ok = ok && std::fwrite(&h, sizeof h, 1, out) == 1;
    ok = ok && std::fwrite(key.data(), 1, key.size(), out) == key.size();
    ok = ok && std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    if (out) {
        // fclose() flushes the last of the buffer, so a full disk may show only here; it stands
        // first in the condition so that it runs even after a failed write. It closes fd as well.
        ok = std::fclose(out) == 0 && ok;
    } else {
        close(fd);
    }
    if (ok) std::filesystem::rename(temporary, file, error);
    if (!ok || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    trim();
    return true;
}

void RasterDiskCache::trim() {
    struct Entry {
        std::filesystem::path file;
        std::filesystem::file_time_type time;
        std::uintmax_t size;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& item : std::filesystem::directory_iterator(folder_, error)) {
        std::error_code e;
        const std::string name = item.path().filename().string();
        const auto time = item.last_write_time(e);
        if (e || !item.is_regular_file(e)) continue;
        if (name.find(TEMPORARY) != std::string::npos) {
            // A younger one may belong to another process that is still writing it.
            if (now - time > STALE_TEMPORARY) std::filesystem::remove(item.path(), e);
            continue;
        }
        if (!name.ends_with(EXTENSION)) continue;
        const std::uintmax_t size = item.file_size(e);
        if (e) continue;
        entries.push_back({item.path(), time, size});
        total += size;
    }
    if (total <= byteLimit_) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    // With a limit of 32 MiB and entries of 20, 8 and 10 MiB from oldest to newest, the total is
    // 38; removing the first leaves 18 and ends the loop.
    for (const Entry& e : entries) {
        if (total <= byteLimit_) break;
        std::error_code ignored;
        // An entry that could not be removed still counts, so the loop goes on to the next oldest.
        if (std::filesystem::remove(e.file, ignored)) total -= e.size;
    }
}

}  // namespace wh
