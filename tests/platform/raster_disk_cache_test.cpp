/*
 * Exercises a folder of rasterised pictures kept between runs, from its keys up to the sprite
 * cache that reads through it. A picture is stored and loaded under a text key; a load gives a new
 * surface for the caller to free, or null when there is nothing usable. The tests then damage
 * entries, age them by setting file times, and fill the folder past its limit, looking at both the
 * returned pixels and the files left behind. Each test works in a scratch directory of its own.
 */
#include "platform/render/raster_disk_cache.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/sdl_sprite_cache.hpp"
#include "platform/render/sprite.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

using Clock = std::filesystem::file_time_type::clock;

// Makes a picture whose pixels depend on the seed and the position: a step right adds 7 and a step
// down adds 1, so shifted or swapped rows would show. The caller frees it.
SDL_Surface* patterned(int w, int h, Uint32 seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch)[x] =
                seed * 2654435761u + x * 7 + y;
    return s;
}

// Compares row by row and only width x 4 bytes of each, because a surface may pad its rows and the
// padding has no defined content. It expects four bytes a pixel.
bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch,
                        static_cast<Uint8*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch,
                        static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

// Binary mode keeps the bytes untranslated; a file that does not open reads as empty.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void overwrite(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(RasterDiskCache, AKeptRasterReadsBackTheSameAndOnlyUnderItsOwnKey) {
    ScratchDirectory scratch;
    const auto art = scratch.path() / "art.svg";
    overwrite(art, "<svg/>");
    RasterDiskCache cache(scratch.path() / "cache");
    const std::string key = RasterDiskCache::keyFor(art, 30, 20, 0xFFFFFFFF, "exact");
    ASSERT_FALSE(key.empty());
    // A key that was never stored is an ordinary miss: null, not an error.
    EXPECT_EQ(cache.load(key), nullptr);
    SDL_Surface* made = patterned(30, 20, 1);
    ASSERT_TRUE(cache.store(key, made));
    SDL_Surface* kept = cache.load(key);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(samePixels(made, kept));
    SDL_FreeSurface(kept);
    SDL_FreeSurface(made);

    // Any part of the key that changes finds nothing: another size, tint, way of making, an edited file.
    for (const std::string& other : {RasterDiskCache::keyFor(art, 31, 20, 0xFFFFFFFF, "exact"),
                                     RasterDiskCache::keyFor(art, 30, 20, 0xFF0000FF, "exact"),
                                     RasterDiskCache::keyFor(art, 30, 20, 0xFFFFFFFF, "cover")}) {
        EXPECT_NE(other, key);
        EXPECT_EQ(cache.load(other), nullptr) << other;
    }
    // The time is moved by hand, since two writes this close together could carry the same one.
    std::filesystem::last_write_time(art, std::filesystem::last_write_time(art) + std::chrono::seconds(5));
    EXPECT_NE(RasterDiskCache::keyFor(art, 30, 20, 0xFFFFFFFF, "exact"), key);
    // Writing again brings the time back to about the first one, but the text grows from 6 to 7
    // bytes and the key must still differ.
    overwrite(art, "<svg />");
    EXPECT_NE(RasterDiskCache::keyFor(art, 30, 20, 0xFFFFFFFF, "exact"), key);
    EXPECT_EQ(RasterDiskCache::keyFor(scratch.path() / "missing.svg", 30, 20, 0xFFFFFFFF, "exact"), "");

    // An empty folder path switches the cache off: storing reports false and loading finds
    // nothing.
    RasterDiskCache off{{}};
    SDL_Surface* s = patterned(4, 4, 2);
    EXPECT_FALSE(off.store(key, s));
    EXPECT_EQ(off.load(key), nullptr);
    SDL_FreeSurface(s);
}

TEST(RasterDiskCache, ADamagedEntryIsDroppedAndMadeAgain) {
    ScratchDirectory scratch;
    RasterDiskCache cache(scratch.path() / "cache");
    // Storing and loading take the key as plain text, so no art file has to exist for it.
    const std::string key = "art.svg|12|34|16x8|ffffffff|exact";
    SDL_Surface* made = patterned(16, 8, 3);
    ASSERT_TRUE(cache.store(key, made));
    const auto file = cache.entryFile(key);
    const std::string whole = bytesOf(file);
    ASSERT_GT(whole.size(), 16u * 8 * 4);

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = whole;
    // Only one bit changes, 37 bytes before the end and so among the 512 bytes of pixels. The
    // header and the length still agree, so the content itself has to be checked.
    flipped[flipped.size() - 37] ^= 0x10;
    std::string badMagic = whole;
    badMagic[0] = 'X';
    std::string badSize = whole;
    // The header now claims a width of 127 instead of 16 over the same pixels.
    badSize[12] = '\x7f';  // the width's low byte
    const Case cases[] = {
        {"a pixel changed", flipped},
        {"cut short in the pixels", whole.substr(0, whole.size() - 5)},
        {"cut short in the header", whole.substr(0, 10)},
        {"empty", ""},
        {"another format", badMagic},
        {"a width that does not match its pixels", badSize},
        {"something after the pixels", whole + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round damages a whole entry, sees it refused and deleted, then stores it again,
        // which also gives the next round a sound start.
        overwrite(file, c.bytes);
        EXPECT_EQ(cache.load(key), nullptr);
        EXPECT_FALSE(std::filesystem::exists(file));
        ASSERT_TRUE(cache.store(key, made));
        SDL_Surface* again = cache.load(key);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(samePixels(made, again));
        SDL_FreeSurface(again);
    }
    SDL_FreeSurface(made);
}

TEST(RasterDiskCache, TheFolderStaysBoundedAndTheLeastRecentlyUsedMakeWay) {
    ScratchDirectory scratch;
    SDL_Surface* made = patterned(32, 32, 4);  // 4 KB of pixels and a small header
    const std::uintmax_t entry = 32 * 32 * 4 + 64;
    // With 4160 bytes allowed for each entry the limit is 14560: three fit, but the pixels of four
    // alone take 16384, so the fourth store has to remove something.
    RasterDiskCache cache(scratch.path() / "cache", 3 * entry + entry / 2);
    const std::string a = "a", b = "b", c = "c", d = "d";
    for (const std::string* k : {&a, &b, &c}) ASSERT_TRUE(cache.store(*k, made));
    // Written an hour apart, a first; then a is used again.
    const auto now = Clock::now();
    // The stores above happen within moments, so the ages are set by hand to give the entries a
    // definite order.
    std::filesystem::last_write_time(cache.entryFile(a), now - std::chrono::hours(3));
    std::filesystem::last_write_time(cache.entryFile(b), now - std::chrono::hours(2));
    std::filesystem::last_write_time(cache.entryFile(c), now - std::chrono::hours(1));
    // Loading counts as use: a goes from the oldest to the newest and leaves b as the next to go.
    SDL_Surface* used = cache.load(a);
    ASSERT_NE(used, nullptr);
    SDL_FreeSurface(used);
    // A temporary that a killed run left long ago goes; one being written now by another run stays.
    const auto stale = scratch.path() / "cache" / "0123.raster.tmp-AAAAAA";
    const auto fresh = scratch.path() / "cache" / "4567.raster.tmp-BBBBBB";
    overwrite(stale, "half");
    overwrite(fresh, "half");
    std::filesystem::last_write_time(stale, now - std::chrono::hours(1));

    // This store triggers the clearing, so the expectations on files come after it.
    ASSERT_TRUE(cache.store(d, made));
    EXPECT_TRUE(std::filesystem::exists(cache.entryFile(a)));
    EXPECT_FALSE(std::filesystem::exists(cache.entryFile(b)));
    EXPECT_TRUE(std::filesystem::exists(cache.entryFile(c)));
    EXPECT_TRUE(std::filesystem::exists(cache.entryFile(d)));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    SDL_FreeSurface(made);
}

TEST(RasterDiskCache, TheNextRunOfTheSpriteCacheReadsTheArtInsteadOfRasterisingIt) {
    ScratchDirectory scratch;
    // The software renderer draws straight into this surface, which lets the test read the result
    // from its memory.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    RasterDiskCache disk(scratch.path() / "cache");
    Sprite art{"art/tall", fixturePath("render") / "resources/art/tall.svg", 40, 80, true};
    Sprite sky{
        "art/sky", fixturePath("render") / "resources/art/gradient.svg", 180, 140, true, true, SvgUniformity::AlongX};
    // Two runs, each with a cache of its own, as two starts of the game would have.
    std::vector<Uint32> shown[2];
    RenderStats runs[2];
    for (int run = 0; run < 2; ++run) {
        // Only the disk folder outlives a round; the memory cache and the counters start afresh,
        // so a picture found in the second round was read from a file.
        SdlSpriteCache cache(renderer, SdlSpriteCache::Mode::ExactSizes, runs[run], {}, &disk);
        cache.beginFrame();
        const SdlSpriteCache::Found found = cache.get(art, {30, 60}, {1, 0.5f, 0.5f, 1});
        ASSERT_NE(found.texture, nullptr);
        ASSERT_NE(cache.get(sky, {50, 40}, {}).texture, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect to{0, 0, found.width, found.height};
        SDL_RenderCopy(renderer, found.texture, nullptr, &to);
        const auto* pixels = static_cast<const Uint32*>(target->pixels);
        // Copied out because the second round draws over the same target.
        shown[run].assign(pixels, pixels + std::ptrdiff_t{64} * 64);
    }
    EXPECT_EQ(runs[0].spriteRastersFromDisk, 0u);
    // The sky is one column of 40 pixels; anything above that is the art, which the first run had
    // to rasterise.
    EXPECT_GT(runs[0].spritePixelsRasterised, 40u);
    // The art comes from disk; the sky, quicker to make than to read, is rasterised again as a strip.
    EXPECT_EQ(runs[1].spriteRastersFromDisk, 1u);
    EXPECT_EQ(runs[1].spritePixelsRasterised, 40u);
    EXPECT_EQ(shown[0], shown[1]);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
