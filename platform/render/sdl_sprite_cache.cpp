#include "platform/render/sdl_sprite_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/render/sprite.hpp"

namespace wh {

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, RenderStats& stats, std::function<void(std::string_view)> log)
    : renderer_(renderer), stats_(stats), log_(std::move(log)) {}

SdlSpriteCache::~SdlSpriteCache() {
    for (auto& [sprite, art] : arts_)
        for (Raster& r : art.rasters) SDL_DestroyTexture(r.found.texture);
}

int SdlSpriteCache::bucketFor(float needed) {
    const int steps = static_cast<int>(std::ceil(std::max(1.0f, needed) / STEP));
    return std::clamp(steps * STEP, STEP, MAX_SIDE);
}

bool SdlSpriteCache::load(const Sprite& sprite, Art& art) {
    if (art.loaded) return !art.failed;
    art.loaded = true;
    std::ifstream in(sprite.file, std::ios::binary);
    art.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    art.failed = !in.good() && !in.eof();
    if (art.bytes.empty()) art.failed = true;
    if (art.failed && log_) log_("cannot read the art " + sprite.file.string());
    return !art.failed;
}

SdlSpriteCache::Found SdlSpriteCache::rasterise(const Sprite& sprite, Art& art, int bucket) {
    SDL_RWops* rw = SDL_RWFromConstMem(art.bytes.data(), static_cast<int>(art.bytes.size()));
    SDL_Surface* surface = nullptr;
    if (rw && sprite.vector) {
        // The longer side gets the bucket; SDL_image keeps the aspect, so the other side follows.
        const float aspect = sprite.aspect();
        const auto side = static_cast<float>(bucket);
        const int w = aspect >= 1 ? bucket : std::max(1, static_cast<int>(std::ceil(side * aspect)));
        const int h = aspect >= 1 ? std::max(1, static_cast<int>(std::ceil(side / aspect))) : bucket;
        surface = IMG_LoadSizedSVG_RW(rw, w, h);
    } else if (rw) {
        surface = IMG_Load_RW(rw, 0);
    }
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        if (log_) log_("cannot rasterise " + sprite.file.string() + ": " + IMG_GetError());
        art.failed = true;
        return {};
    }
    Found found;
    found.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    found.width = surface->w;
    found.height = surface->h;
    SDL_FreeSurface(surface);
    if (!found.texture) {
        if (log_) log_("cannot make a texture of " + sprite.file.string() + ": " + SDL_GetError());
        art.failed = true;
        return {};
    }
    SDL_SetTextureBlendMode(found.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(found.texture, SDL_ScaleModeLinear);
    ++stats_.spriteRasterisations;
    return found;
}

SdlSpriteCache::Found SdlSpriteCache::get(const Sprite& sprite, Vec2 pixels) {
    Art& art = arts_[&sprite];
    if (!load(sprite, art)) return {};
    ++uses_;
    // How large the longer side of the art must be so that neither side is drawn magnified.
    const float scale = std::max(std::abs(pixels.x) / std::max(sprite.naturalWidth, 1e-3f),
                                 std::abs(pixels.y) / std::max(sprite.naturalHeight, 1e-3f));
    const float needed = scale * std::max(sprite.naturalWidth, sprite.naturalHeight);
    const int bucket = sprite.vector ? bucketFor(needed) : 0;

    Raster* best = nullptr;
    for (Raster& r : art.rasters) {
        const bool fits = !sprite.vector || (r.bucket >= bucket && r.bucket <= bucket * 3 / 2);
        if (fits && (!best || r.bucket < best->bucket)) best = &r;
    }
    if (!best) {
        Found found = rasterise(sprite, art, bucket);
        if (!found.texture) return {};
        if (art.rasters.size() >= RASTERS_PER_SPRITE) {
            auto oldest = std::min_element(art.rasters.begin(), art.rasters.end(),
                                           [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
            SDL_DestroyTexture(oldest->found.texture);
            art.rasters.erase(oldest);
        }
        art.rasters.push_back({bucket, found, 0});
        best = &art.rasters.back();
    }
    best->lastUse = uses_;
    return best->found;
}

}  // namespace wh
