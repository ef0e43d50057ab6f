#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/render_backend.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace wh {

// Art as textures. SVG is rasterised at the size the screen needs, rounded up to 32-pixel steps of its
// longer side, and a texture is reused while it is at most half as large again as needed, so a sprite that
// keeps its size is rasterised once and one that grows or shrinks a lot gets a sharper or cheaper copy.
// PNG art is loaded once at its own size.
class SdlSpriteCache {
  public:
    static constexpr int STEP = 32;
    static constexpr int MAX_SIDE = 4096;
    static constexpr std::size_t RASTERS_PER_SPRITE = 3;

    SdlSpriteCache(SDL_Renderer* renderer, RenderStats& stats, std::function<void(std::string_view)> log);
    ~SdlSpriteCache();
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    struct Found {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // A texture of the whole art for drawing it `pixels` large (the whole art, before any source cut);
    // no texture when the art cannot be read.
    Found get(const Sprite& sprite, Vec2 pixels);

    // The rasterised longer side for a longer side of `needed` pixels.
    static int bucketFor(float needed);

  private:
    struct Raster {
        int bucket = 0;
        Found found;
        std::uint64_t lastUse = 0;
    };
    struct Art {
        std::vector<unsigned char> bytes;
        bool loaded = false;
        bool failed = false;
        std::vector<Raster> rasters;
    };
    bool load(const Sprite& sprite, Art& art);
    Found rasterise(const Sprite& sprite, Art& art, int bucket);

    SDL_Renderer* renderer_;
    RenderStats& stats_;
    std::function<void(std::string_view)> log_;
    std::unordered_map<const Sprite*, Art> arts_;
    std::uint64_t uses_ = 0;
};

}  // namespace wh
