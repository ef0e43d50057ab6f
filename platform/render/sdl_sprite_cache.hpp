#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/render_backend.hpp"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace wh {

class RasterDiskCache;

// Art as textures, rasterised by SDL_image at the size the screen needs.
//
// On a GPU, scaling a texture costs nothing: SVG is rasterised at its longer side rounded up to 32-pixel
// steps, and a texture is reused while it is at most half as large again as needed, so a sprite that keeps
// its size is rasterised once and one that grows or shrinks a lot gets a sharper or cheaper copy.
//
// SDL's software renderer scales a blended texture through a temporary surface and a C bilinear filter,
// and tints it with a per-pixel loop several times slower than a plain blend; together they cost more
// than everything else it does. So there art is rasterised at exactly the size it is drawn, with its tint
// baked in, and blitted unscaled. A size or tint seen for the first time is drawn from the nearest copy
// at hand until it has held for a few frames (a tween or a fade would otherwise rasterise every frame),
// and new rasters share a budget of pixels per frame so a resize does not stall one frame.
class SdlSpriteCache {
  public:
    enum class Mode { Buckets, ExactSizes };

    static constexpr int STEP = 32;
    static constexpr int MAX_SIDE = 4096;
    static constexpr std::size_t BUCKET_RASTERS_PER_SPRITE = 3;
    static constexpr std::size_t EXACT_RASTERS_PER_SPRITE = 8;
    static constexpr int STABLE_FRAMES = 3;
    static constexpr long EXACT_PIXELS_PER_FRAME = 2'000'000;

    // `disk` (may be null) keeps rasters between runs; it must outlive the cache.
    SdlSpriteCache(SDL_Renderer* renderer, Mode mode, RenderStats& stats, std::function<void(std::string_view)> log,
                   RasterDiskCache* disk = nullptr);
    ~SdlSpriteCache();
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    struct Found {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int offsetX = 0;  // the texture holds the raster from here (a part of it: see `get`)
        int offsetY = 0;
        bool exact = false;   // the texture is the size asked for: draw it unscaled
        bool opaque = false;  // every pixel is: unless faded, it may be copied rather than blended
        bool tinted = false;  // the tint asked for is baked in: draw it untinted
    };
    // A part of a raster, in its pixels.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        friend bool operator==(const PixelRect&, const PixelRect&) = default;
    };
    // Called once per drawn frame, with the art the frame draws: sizes are stable over frames, the budget is
    // per frame. A frame that draws mostly art the frame before did not is a new screen (the menu left for
    // a battle): the rasters of art it does not draw are let go before it makes its own, so the two
    // screens' art is never held at once.
    struct Planned {
        const Sprite* sprite = nullptr;
        int width = 0, height = 0;  // ExactSizes: the raster's size and the part of it drawn
        PixelRect part;
    };
    void beginFrame(const std::vector<Planned>& drawn = {});
    // How many rasters of all the art are held now, as textures.
    std::size_t rastersHeld() const;
    // The part of a `whole` raster that is made when `shown` of it is on screen.
    static PixelRect partMade(const Sprite& sprite, const PixelRect& whole, const PixelRect* shown);
    // A texture of the whole art for drawing it `pixels` large (the whole art, before any source cut) in a
    // tint; no texture when the art cannot be read.
    // `shown`, when given, is the part of the exact raster (ExactSizes) that the screen shows: art that is
    // rasterised as a strip (a sky larger than the screen) is then made only as large as that part, and
    // the texture holds it from (offsetX, offsetY).
    Found get(const Sprite& sprite, Vec2 pixels, Color tint, const PixelRect* shown = nullptr);
    // The size of the raster that ExactSizes makes for drawing art `pixels` large.
    static PixelRect exactRect(Vec2 pixels);
    Mode mode() const { return mode_; }

    // The rasterised longer side for a longer side of `needed` pixels.
    static int bucketFor(float needed);

  private:
    struct Raster {
        int bucket = 0;             // Buckets
        int width = 0, height = 0;  // ExactSizes: the size asked for
        PixelRect part;             // ExactSizes: the part of it made
        std::uint32_t tint = 0;     // ExactSizes: the tint baked in, RGBA
        Found found;
        std::uint64_t lastUse = 0;
        std::uint64_t lastFrame = 0;  // ExactSizes: the frame it was last drawn in
    };
    struct Candidate {
        int width = 0, height = 0;
        PixelRect part;
        std::uint32_t tint = 0;
        std::uint64_t lastFrame = 0;
        int streak = 0;
    };
    struct Art {
        std::vector<unsigned char> bytes;
        bool loaded = false;
        bool failed = false;
        std::vector<Raster> rasters;
        std::vector<Candidate> candidates;
        std::uint64_t drawnFrame = 0;
    };
    bool load(const Sprite& sprite, Art& art);
    Found getBucket(const Sprite& sprite, Art& art, Vec2 pixels);
    Found getExact(const Sprite& sprite, Art& art, Vec2 pixels, Color tint, const PixelRect* shown);
    Found makeExact(const Sprite& sprite, Art& art, int width, int height, const PixelRect& part, std::uint32_t tint);
    void dropSupersededTints(Art& art, const Raster& made);
    SDL_Surface* exactSurface(const Sprite& sprite, Art& art, int width, int height, std::uint32_t tint);
    int streakOf(Art& art, int width, int height, const PixelRect& part, std::uint32_t tint);
    SDL_Surface* decode(const Sprite& sprite, Art& art, int width, int height, SDL_Rect* content = nullptr);
    // The art at this size and tint as an earlier run kept it; null when it was not kept, or for art that is
    // quicker to make than to read (strips).
    SDL_Surface* fromDisk(const Sprite& sprite, int width, int height, std::uint32_t tint, std::string& key);
    void toDisk(const std::string& key, SDL_Surface* surface);
    SDL_Surface* rasteriseStrip(const Sprite& sprite, Art& art, int width, int height);
    SDL_Surface* decodeStrip(const Sprite& sprite, Art& art, int width, int height, SDL_Rect* content);
    Found upload(const Sprite& sprite, Art& art, SDL_Surface* surface);
    Found uploadStrip(const Sprite& sprite, Art& art, SDL_Surface* strip, const PixelRect& part);
    Found uploaded(const Sprite& sprite, Art& art, Found found);
    Raster& keep(Art& art, Raster raster, std::size_t limit);

    SDL_Renderer* renderer_;
    Mode mode_;
    RenderStats& stats_;
    std::function<void(std::string_view)> log_;
    RasterDiskCache* disk_;
    std::unordered_map<const Sprite*, Art> arts_;
    std::uint64_t uses_ = 0;
    std::uint64_t frame_ = 1;
    long budget_ = EXACT_PIXELS_PER_FRAME;
};

}  // namespace wh
