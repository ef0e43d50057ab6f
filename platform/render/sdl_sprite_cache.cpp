#include "platform/render/sdl_sprite_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/render/raster_disk_cache.hpp"
#include "platform/render/sprite.hpp"

namespace wh {

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, Mode mode, RenderStats& stats,
                               std::function<void(std::string_view)> log, RasterDiskCache* disk)
    : renderer_(renderer), mode_(mode), stats_(stats), log_(std::move(log)), disk_(disk) {}

SDL_Surface* SdlSpriteCache::fromDisk(const Sprite& sprite, int width, int height, std::uint32_t tint,
                                      std::string& key) {
    key.clear();
    if (!disk_ || !disk_->enabled() || !sprite.vector || (sprite.stretches && sprite.uniform != SvgUniformity::No))
        return nullptr;
    key = RasterDiskCache::keyFor(sprite.file, width, height, tint, mode_ == Mode::ExactSizes ? "exact" : "cover");
    SDL_Surface* kept = disk_->load(key);
    if (kept) ++stats_.spriteRastersFromDisk;
    return kept;
}

void SdlSpriteCache::toDisk(const std::string& key, SDL_Surface* surface) {
    if (disk_ && !key.empty()) disk_->store(key, surface);
}

SdlSpriteCache::~SdlSpriteCache() {
    for (auto& [sprite, art] : arts_)
        for (Raster& r : art.rasters) SDL_DestroyTexture(r.found.texture);
}

void SdlSpriteCache::beginFrame(const std::vector<Planned>& drawn) {
    ++frame_;
    budget_ = EXACT_PIXELS_PER_FRAME;
    int distinct = 0, carried = 0;
    for (const Planned& p : drawn) {
        Art& art = arts_[p.sprite];
        if (art.drawnFrame == frame_) continue;
        ++distinct;
        if (art.drawnFrame + 1 == frame_) ++carried;
        art.drawnFrame = frame_;
    }
    if (distinct == 0 || carried * 2 >= distinct) return;
    // A new screen: only rasters of the sizes and parts it draws stay (in any tint, for fades).
    for (auto& [sprite, art] : arts_) {
        const Sprite* const self = sprite;
        const bool drawnNow = art.drawnFrame == frame_;
        const auto unused = [&](const Raster& r) {
            const bool wanted =
                drawnNow && (mode_ == Mode::Buckets || std::any_of(drawn.begin(), drawn.end(), [&](const Planned& p) {
                                 return p.sprite == self && p.width == r.width && p.height == r.height &&
                                        p.part == r.part;
                             }));
            if (!wanted) SDL_DestroyTexture(r.found.texture);
            return !wanted;
        };
        art.rasters.erase(std::remove_if(art.rasters.begin(), art.rasters.end(), unused), art.rasters.end());
        if (!drawnNow) art.candidates.clear();
    }
}

int SdlSpriteCache::bucketFor(float needed) {
    const int steps = static_cast<int>(std::ceil(std::max(1.0f, needed) / STEP));
    return std::clamp(steps * STEP, STEP, MAX_SIDE);
}

bool SdlSpriteCache::load(const Sprite& sprite, Art& art) {
    if (art.loaded) return !art.failed;
    art.loaded = true;
    std::ifstream in(sprite.file, std::ios::binary | std::ios::ate);
    art.bytes.resize(in ? static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(art.bytes.data()), static_cast<std::streamsize>(art.bytes.size())))
        art.bytes.clear();
    art.failed = art.bytes.empty();
    if (art.failed && log_) log_("cannot read the art " + sprite.file.string());
    return !art.failed;
}

// The art as a surface: SVG drawn so that it covers width x height (SDL_image keeps the aspect), PNG as
// it is. Null when it cannot be read, with the reason logged once.
// `content` receives the part of the surface the art covers: SDL_image rounds the surface up, and the
// column or row it adds is left empty.
SDL_Surface* SdlSpriteCache::decode(const Sprite& sprite, Art& art, int width, int height, SDL_Rect* content) {
    // Stretchable art is drawn at exactly the size asked: covering it at the art's own aspect and squeezing
    // the result would rasterise up to several times the pixels (a sky over a wide screen).
    std::string resized;
    const std::string_view svg(reinterpret_cast<const char*>(art.bytes.data()), art.bytes.size());
    if (sprite.vector && sprite.stretches && sprite.uniform != SvgUniformity::No)
        return decodeStrip(sprite, art, width, height, content);
    if (sprite.vector && sprite.stretches) resized = svgResized(svg, width, height);
    SDL_RWops* rw = resized.empty() ? SDL_RWFromConstMem(art.bytes.data(), static_cast<int>(art.bytes.size()))
                                    : SDL_RWFromConstMem(resized.data(), static_cast<int>(resized.size()));
    SDL_Surface* surface = nullptr;
    float coveredW = 0, coveredH = 0;
    if (rw && !resized.empty()) {
        coveredW = static_cast<float>(width);
        coveredH = static_cast<float>(height);
        surface = IMG_LoadSizedSVG_RW(rw, width, height);
    } else if (rw && sprite.vector) {
        const float scale = std::max(static_cast<float>(width) / std::max(sprite.naturalWidth, 1e-3f),
                                     static_cast<float>(height) / std::max(sprite.naturalHeight, 1e-3f));
        coveredW = sprite.naturalWidth * scale;
        coveredH = sprite.naturalHeight * scale;
        surface = IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(std::ceil(coveredW))),
                                      std::max(1, static_cast<int>(std::ceil(coveredH))));
    } else if (rw) {
        surface = IMG_Load_RW(rw, 0);
    }
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        if (log_) log_("cannot rasterise " + sprite.file.string() + ": " + IMG_GetError());
        art.failed = true;
        return nullptr;
    }
    stats_.spritePixelsRasterised += static_cast<std::uint64_t>(surface->w) * static_cast<std::uint64_t>(surface->h);
    if (content) {
        *content = {0, 0, surface->w, surface->h};
        if (sprite.vector) {
            content->w = std::clamp(static_cast<int>(std::lround(coveredW)), 1, surface->w);
            content->h = std::clamp(static_cast<int>(std::lround(coveredH)), 1, surface->h);
        }
    }
    return surface;
}

// Art that is the same in every column (or row) is rasterised one pixel thick: the strip of a width x height
// picture, 1 x height or width x 1.
SDL_Surface* SdlSpriteCache::rasteriseStrip(const Sprite& sprite, Art& art, int width, int height) {
    const std::string_view svg(reinterpret_cast<const char*>(art.bytes.data()), art.bytes.size());
    const bool columns = sprite.uniform == SvgUniformity::AlongX;
    const int w = columns ? 1 : width, h = columns ? height : 1;
    const std::string resized = svgResized(svg, w, h);
    SDL_RWops* rw = resized.empty() ? nullptr : SDL_RWFromConstMem(resized.data(), static_cast<int>(resized.size()));
    SDL_Surface* strip = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!strip || strip->format->BytesPerPixel != 4 || strip->w != w || strip->h != h) {
        if (log_) log_("cannot rasterise " + sprite.file.string() + ": " + IMG_GetError());
        if (strip) SDL_FreeSurface(strip);
        art.failed = true;
        return nullptr;
    }
    stats_.spritePixelsRasterised += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    return strip;
}

namespace {

// Row y of a width-pixel picture of which `strip` is the one-pixel-thick strip.
void stripRow(const SDL_Surface* strip, int y, int width, Uint32* row) {
    const auto* from = static_cast<const Uint8*>(strip->pixels);
    if (strip->w == 1 && width > 1) {
        std::fill_n(row, width, *reinterpret_cast<const Uint32*>(from + static_cast<std::ptrdiff_t>(y) * strip->pitch));
    } else {
        std::memcpy(row, from, static_cast<std::size_t>(width) * 4);
    }
}

}  // namespace

SDL_Surface* SdlSpriteCache::decodeStrip(const Sprite& sprite, Art& art, int width, int height, SDL_Rect* content) {
    SDL_Surface* strip = rasteriseStrip(sprite, art, width, height);
    if (!strip) return nullptr;
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, strip->format->format);
    if (whole)
        for (int y = 0; y < height; ++y)
            stripRow(strip, y, width,
                     reinterpret_cast<Uint32*>(static_cast<Uint8*>(whole->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * whole->pitch));
    SDL_FreeSurface(strip);
    if (!whole) art.failed = true;
    if (content) *content = {0, 0, width, height};
    return whole;
}

namespace {

bool fullyOpaque(SDL_Surface* surface) {
    const Uint32 mask = surface->format->Amask;
    if (mask == 0) return true;
    if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

std::uint32_t channelByte(float value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// RGBA, one byte each, as the renderer would apply it.
std::uint32_t packTint(Color c) {
    return channelByte(c.r) << 24 | channelByte(c.g) << 16 | channelByte(c.b) << 8 | channelByte(c.a);
}

// Multiplies every pixel by the tint, as SDL's colour and alpha modulation would at each draw.
void bakeTint(SDL_Surface* surface, std::uint32_t tint) {
    if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return;
    const Uint32 factor[4] = {tint >> 24, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF};
    const SDL_PixelFormat* f = surface->format;
    const Uint32 masks[4] = {f->Rmask, f->Gmask, f->Bmask, f->Amask};
    const Uint8 shifts[4] = {f->Rshift, f->Gshift, f->Bshift, f->Ashift};
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint32 out = 0;
            for (int i = 0; i < 4; ++i) {
                if (masks[i] == 0) continue;
                const Uint32 v = (row[x] & masks[i]) >> shifts[i];
                out |= ((v * factor[i] + 127) / 255) << shifts[i];
            }
            if (f->Amask == 0) out |= row[x] & ~(f->Rmask | f->Gmask | f->Bmask);
            row[x] = out;
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

SdlSpriteCache::Found SdlSpriteCache::upload(const Sprite& sprite, Art& art, SDL_Surface* surface) {
    Found found;
    found.opaque = fullyOpaque(surface);
    found.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    found.width = surface->w;
    found.height = surface->h;
    SDL_FreeSurface(surface);
    return uploaded(sprite, art, found);
}

// A strip's picture goes into its texture a row at a time: a sky the size of the screen never exists twice
// in memory, as a picture and as its texture.
SdlSpriteCache::Found SdlSpriteCache::uploadStrip(const Sprite& sprite, Art& art, SDL_Surface* strip,
                                                  const PixelRect& part) {
    Found found;
    found.opaque = fullyOpaque(strip);
    found.width = part.w;
    found.height = part.h;
    found.offsetX = part.x;
    found.offsetY = part.y;
    found.texture = SDL_CreateTexture(renderer_, strip->format->format, SDL_TEXTUREACCESS_STATIC, part.w, part.h);
    // A row of the whole picture, of which the part's columns are copied.
    std::vector<Uint32> row(static_cast<std::size_t>(part.x + part.w));
    for (int y = 0; found.texture && y < part.h; ++y) {
        if (y == 0 || strip->w == 1) stripRow(strip, part.y + y, part.x + part.w, row.data());
        const SDL_Rect line{0, y, part.w, 1};
        if (SDL_UpdateTexture(found.texture, &line, row.data() + part.x, part.w * 4) != 0) {
            SDL_DestroyTexture(found.texture);
            found.texture = nullptr;
        }
    }
    SDL_FreeSurface(strip);
    return uploaded(sprite, art, found);
}

SdlSpriteCache::Found SdlSpriteCache::uploaded(const Sprite& sprite, Art& art, Found found) {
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

SdlSpriteCache::Raster& SdlSpriteCache::keep(Art& art, Raster raster, std::size_t limit) {
    if (art.rasters.size() >= limit) {
        auto oldest = std::min_element(art.rasters.begin(), art.rasters.end(),
                                       [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
        SDL_DestroyTexture(oldest->found.texture);
        art.rasters.erase(oldest);
    }
    art.rasters.push_back(raster);
    return art.rasters.back();
}

std::size_t SdlSpriteCache::rastersHeld() const {
    std::size_t held = 0;
    for (const auto& [sprite, art] : arts_) held += art.rasters.size();
    return held;
}

// A slow fade settles on a new tint every few frames: the tints it left behind at this size, drawn neither
// in this frame nor in the last, go now rather than pile up as full-screen textures. (Tints drawn side by
// side, such as a keyboard's, are drawn every frame and stay.)
void SdlSpriteCache::dropSupersededTints(Art& art, const Raster& made) {
    std::erase_if(art.rasters, [&](const Raster& r) {
        const bool superseded = r.width == made.width && r.height == made.height && r.part == made.part &&
                                r.tint != WHITE && r.tint != made.tint && r.lastFrame + 1 < frame_;
        if (superseded) SDL_DestroyTexture(r.found.texture);
        return superseded;
    });
}

SdlSpriteCache::Found SdlSpriteCache::get(const Sprite& sprite, Vec2 pixels, Color tint, const PixelRect* shown) {
    Art& art = arts_[&sprite];
    if (!load(sprite, art)) return {};
    ++uses_;
    return mode_ == Mode::ExactSizes ? getExact(sprite, art, pixels, tint, shown) : getBucket(sprite, art, pixels);
}

SdlSpriteCache::PixelRect SdlSpriteCache::partMade(const Sprite& sprite, const PixelRect& whole,
                                                   const PixelRect* shown) {
    // Only strips are made in part: any other art would rasterise with its edges at other sub-pixel places.
    if (!shown || !sprite.vector || !sprite.stretches || sprite.uniform == SvgUniformity::No) return whole;
    const int left = std::clamp(shown->x, 0, whole.w), top = std::clamp(shown->y, 0, whole.h);
    return {left, top, std::clamp(shown->x + shown->w, left, whole.w) - left,
            std::clamp(shown->y + shown->h, top, whole.h) - top};
}

SdlSpriteCache::PixelRect SdlSpriteCache::exactRect(Vec2 pixels) {
    return {0, 0, std::clamp(static_cast<int>(std::lround(std::abs(pixels.x))), 1, MAX_SIDE),
            std::clamp(static_cast<int>(std::lround(std::abs(pixels.y))), 1, MAX_SIDE)};
}

SdlSpriteCache::Found SdlSpriteCache::getBucket(const Sprite& sprite, Art& art, Vec2 pixels) {
    // How large the longer side of the art must be so that neither side is drawn magnified.
    const float scale = std::max(std::abs(pixels.x) / std::max(sprite.naturalWidth, 1e-3f),
                                 std::abs(pixels.y) / std::max(sprite.naturalHeight, 1e-3f));
    const int bucket = sprite.vector ? bucketFor(scale * std::max(sprite.naturalWidth, sprite.naturalHeight)) : 0;
    Raster* best = nullptr;
    for (Raster& r : art.rasters) {
        const bool fits = !sprite.vector || (r.bucket >= bucket && r.bucket <= bucket * 3 / 2);
        if (fits && (!best || r.bucket < best->bucket)) best = &r;
    }
    if (!best) {
        const float aspect = sprite.aspect();
        const auto side = static_cast<float>(bucket);
        const int w = aspect >= 1 ? bucket : static_cast<int>(std::ceil(side * aspect));
        const int h = aspect >= 1 ? static_cast<int>(std::ceil(side / aspect)) : bucket;
        std::string key;
        SDL_Surface* surface = fromDisk(sprite, w, h, WHITE, key);
        if (!surface) {
            surface = decode(sprite, art, w, h);
            if (!surface) return {};
            toDisk(key, surface);
        }
        Raster raster;
        raster.bucket = bucket;
        raster.found = upload(sprite, art, surface);
        if (!raster.found.texture) return {};
        best = &keep(art, raster, BUCKET_RASTERS_PER_SPRITE);
    }
    best->lastUse = uses_;
    return best->found;
}

int SdlSpriteCache::streakOf(Art& art, int width, int height, const PixelRect& part, std::uint32_t tint) {
    auto it = std::find_if(art.candidates.begin(), art.candidates.end(), [&](const Candidate& c) {
        return c.width == width && c.height == height && c.part == part && c.tint == tint;
    });
    if (it == art.candidates.end()) {
        // A handful of looks are watched at once; the stalest makes way.
        if (art.candidates.size() >= EXACT_RASTERS_PER_SPRITE)
            art.candidates.erase(
                std::min_element(art.candidates.begin(), art.candidates.end(),
                                 [](const Candidate& a, const Candidate& b) { return a.lastFrame < b.lastFrame; }));
        art.candidates.push_back({width, height, part, tint, 0, 0});
        it = art.candidates.end() - 1;
    }
    if (it->lastFrame + 1 == frame_) {
        ++it->streak;
    } else if (it->lastFrame != frame_) {
        it->streak = 1;
    }
    it->lastFrame = frame_;
    return it->streak;
}

SdlSpriteCache::Found SdlSpriteCache::getExact(const Sprite& sprite, Art& art, Vec2 pixels, Color tint,
                                               const PixelRect* shown) {
    const PixelRect whole = exactRect(pixels);
    const int w = whole.w, h = whole.h;
    const PixelRect part = partMade(sprite, whole, shown);
    if (part.w <= 0 || part.h <= 0) return {};
    const std::uint32_t tintKey = packTint(tint);
    Raster* untinted = nullptr;  // this size without a tint, drawn tinted by the renderer
    for (Raster& r : art.rasters) {
        if (r.width != w || r.height != h || !(r.part == part)) continue;
        if (r.tint == tintKey) {
            r.lastUse = uses_;
            r.lastFrame = frame_;
            return r.found;
        }
        if (r.tint == WHITE) untinted = &r;
    }
    const int streak = streakOf(art, w, h, part, tintKey);
    const long area = static_cast<long>(part.w) * part.h;
    // Art larger than a whole frame's budget (an oversized sky) gets a frame's budget to itself.
    const bool affordable = area <= budget_ || budget_ == EXACT_PIXELS_PER_FRAME;
    const bool settled = streak >= STABLE_FRAMES && affordable;
    if (settled) return makeExact(sprite, art, w, h, part, tintKey);
    if (untinted) {
        untinted->lastUse = uses_;
        untinted->lastFrame = frame_;
        return untinted->found;
    }
    // Until the look settles, the nearest untinted copy, scaled and tinted by the renderer.
    // (Only a whole raster can stand in for another size.)
    Raster* nearest = nullptr;
    for (Raster& r : art.rasters)
        if (r.tint == WHITE && part == whole && r.part == PixelRect{0, 0, r.width, r.height} &&
            (!nearest || std::abs(r.width - w) + std::abs(r.height - h) <
                             std::abs(nearest->width - w) + std::abs(nearest->height - h)))
            nearest = &r;
    if (!nearest) return makeExact(sprite, art, w, h, part, WHITE);
    nearest->lastUse = uses_;
    nearest->lastFrame = frame_;
    Found scaled = nearest->found;
    scaled.exact = false;
    return scaled;
}

SdlSpriteCache::Found SdlSpriteCache::makeExact(const Sprite& sprite, Art& art, int w, int h, const PixelRect& part,
                                                std::uint32_t tint) {
    budget_ -= static_cast<long>(part.w) * part.h;
    Raster raster;
    raster.width = w;
    raster.height = h;
    raster.part = part;
    raster.tint = tint;
    if (sprite.vector && sprite.stretches && sprite.uniform != SvgUniformity::No) {
        SDL_Surface* strip = rasteriseStrip(sprite, art, w, h);
        if (!strip) return {};
        if (tint != WHITE) bakeTint(strip, tint);
        raster.found = uploadStrip(sprite, art, strip, part);
    } else {
        std::string key;
        SDL_Surface* surface = fromDisk(sprite, w, h, tint, key);
        if (!surface) {
            surface = exactSurface(sprite, art, w, h, tint);
            if (!surface) return {};
            toDisk(key, surface);
        }
        raster.found = upload(sprite, art, surface);
    }
    if (!raster.found.texture) return {};
    raster.found.exact = raster.found.width == part.w && raster.found.height == part.h;
    raster.found.tinted = tint != WHITE;
    raster.lastUse = uses_;
    raster.lastFrame = frame_;
    if (tint != WHITE) dropSupersededTints(art, raster);
    return keep(art, raster, EXACT_RASTERS_PER_SPRITE).found;
}

// The art rasterised, resampled to exactly w x h where SDL_image could not, with the tint baked in.
SDL_Surface* SdlSpriteCache::exactSurface(const Sprite& sprite, Art& art, int w, int h, std::uint32_t tint) {
    SDL_Rect content{};
    SDL_Surface* surface = decode(sprite, art, w, h, &content);
    if (!surface) return nullptr;
    if (surface->format->BytesPerPixel != 4) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(surface);
            surface = converted;
        }
    }
    if (surface->w != w || surface->h != h) {
        // Art stretched out of its own aspect (or a PNG) is resampled once here, not at every draw.
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
        const bool stretched = exact && SDL_SoftStretchLinear(surface, &content, exact, nullptr) == 0;
        SDL_FreeSurface(stretched ? surface : exact);
        if (stretched) surface = exact;
    }
    if (tint != WHITE) bakeTint(surface, tint);
    return surface;
}

}  // namespace wh
