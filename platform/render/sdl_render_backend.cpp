#include "platform/render/sdl_render_backend.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/render/png_file.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/resources.hpp"

namespace wh {

namespace {

Uint8 channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

std::vector<unsigned char> readFont(const std::filesystem::path& file) {
    // Read in one go: a byte-wise stream copy of the two faces was a tenth of the start-up's own work.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<unsigned char> bytes(in ? static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())) : 0);
    in.seekg(0);
    if (bytes.empty() || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read the font " + file.string());
    return bytes;
}

RectF intersect(const RectF& a, const RectF& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

float alignOffset(int align, float box, float content) {
    // 0: start, 1: middle, 2: end, for either axis.
    return align == 0 ? 0 : align == 1 ? (box - content) * 0.5f : box - content;
}

}  // namespace

FontFiles findFontFiles(const Resources* resources) {
    FontFiles found;
    if (resources) {
        if (auto f = resources->locate("fonts/DejaVuSans", {".ttf"})) found.regular = *f;
        if (auto f = resources->locate("fonts/DejaVuSans-Bold", {".ttf"})) found.bold = *f;
    }
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu";
    if (found.regular.empty() && std::filesystem::exists(system / "DejaVuSans.ttf"))
        found.regular = system / "DejaVuSans.ttf";
    if (found.bold.empty() && std::filesystem::exists(system / "DejaVuSans-Bold.ttf"))
        found.bold = system / "DejaVuSans-Bold.ttf";
    return found;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SdlRenderOptions options)
    : renderer_(renderer), options_(std::move(options)) {
    if (options_.regularFont.empty())
        throw std::runtime_error("no font to draw text with (DejaVuSans.ttf in resources/fonts or fonts-dejavu-core)");
    std::vector<unsigned char> bold;
    if (!options_.boldFont.empty()) bold = readFont(options_.boldFont);
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    disk_ = std::make_unique<RasterDiskCache>(options_.artCache, RasterDiskCache::DEFAULT_BYTE_LIMIT, options_.log);
    sprites_ = std::make_unique<SdlSpriteCache>(
        renderer_, software ? SdlSpriteCache::Mode::ExactSizes : SdlSpriteCache::Mode::Buckets, stats_, options_.log,
        disk_.get());
    text_ = std::make_unique<SdlTextCache>(renderer_, readFont(options_.regularFont), std::move(bold),
                                           options_.textCache, stats_);
}

SdlRenderBackend::~SdlRenderBackend() = default;

Vec2 SdlRenderBackend::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlRenderBackend::measureText(std::string_view text, float pixelSize, bool bold, float maxWidth) {
    const int wrap = maxWidth > 0 ? std::max(1, static_cast<int>(maxWidth)) : 0;
    const SdlTextCache::Entry& e = text_->layout(text, pixelSize, bold, wrap);
    return {static_cast<float>(e.width), static_cast<float>(e.height)};
}

void SdlRenderBackend::present(const DrawList& frame) {
    drawnSprites_.clear();
    for (const DrawCommand& c : frame.commands()) {
        if (c.kind != DrawKind::Sprite) continue;
        const SpriteDraw& d = c.spriteDraw;
        SdlSpriteCache::Planned& p = drawnSprites_.emplace_back();
        p.sprite = c.sprite;
        if (d.source.w <= 0 || d.source.h <= 0) continue;
        const SdlSpriteCache::PixelRect whole =
            SdlSpriteCache::exactRect({d.size.x / d.source.w, d.size.y / d.source.h});
        SdlSpriteCache::PixelRect shown;
        p.width = whole.w;
        p.height = whole.h;
        p.part = SdlSpriteCache::partMade(*c.sprite, whole, shownPart(d, shown));
    }
    sprites_->beginFrame(drawnSprites_);
    execute(frame);
    SDL_RenderPresent(renderer_);
}

void SdlRenderBackend::applyClip() {
    if (clips_.empty()) {
        clippedAway_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const RectF& r = clips_.back();
    const int left = static_cast<int>(std::floor(r.x)), top = static_cast<int>(std::floor(r.y));
    const SDL_Rect rect{left, top, static_cast<int>(std::ceil(r.x + r.w)) - left,
                        static_cast<int>(std::ceil(r.y + r.h)) - top};
    // An empty rectangle would switch SDL's clipping off rather than hide everything.
    clippedAway_ = r.w <= 0 || r.h <= 0;
    if (!clippedAway_) SDL_RenderSetClipRect(renderer_, &rect);
}

bool SdlRenderBackend::hidesEverything(const DrawCommand& c) {
    if (c.kind != DrawKind::Sprite) return false;
    const SpriteDraw& d = c.spriteDraw;
    if (d.rotation != 0 || d.tint.a < 1 || d.source.x != 0 || d.source.y != 0 || d.source.w != 1 || d.source.h != 1)
        return false;
    const Vec2 out = outputSize();
    const float left = d.centre.x - d.pivot.x * d.size.x, top = d.centre.y - d.pivot.y * d.size.y;
    if (left > 0 || top > 0 || left + d.size.x < out.x || top + d.size.y < out.y) return false;
    SdlSpriteCache::PixelRect part;
    return sprites_->get(*c.sprite, d.size, d.tint, shownPart(d, part)).opaque;
}

const SdlSpriteCache::PixelRect* SdlRenderBackend::shownPart(const SpriteDraw& d,
                                                             SdlSpriteCache::PixelRect& part) const {
    if (sprites_->mode() != SdlSpriteCache::Mode::ExactSizes || d.rotation != 0 || d.flipX || d.flipY ||
        d.source.x != 0 || d.source.y != 0 || d.source.w != 1 || d.source.h != 1)
        return nullptr;
    // Placed as an exact raster is drawn: on whole pixels.
    const SdlSpriteCache::PixelRect whole = SdlSpriteCache::exactRect(d.size);
    const Vec2 out = outputSize();
    const auto left = static_cast<int>(std::round(d.centre.x - d.pivot.x * d.size.x));
    const auto top = static_cast<int>(std::round(d.centre.y - d.pivot.y * d.size.y));
    const int x0 = std::clamp(-left, 0, whole.w), y0 = std::clamp(-top, 0, whole.h);
    const int x1 = std::clamp(static_cast<int>(out.x) - left, x0, whole.w);
    const int y1 = std::clamp(static_cast<int>(out.y) - top, y0, whole.h);
    part = {x0, y0, x1 - x0, y1 - y0};
    return &part;
}

void SdlRenderBackend::execute(const DrawList& frame) {
    clips_.clear();
    applyClip();
    const std::vector<DrawCommand>& commands = frame.commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        switch (c.kind) {
            case DrawKind::Clear:
                // A sky that covers the whole screen makes clearing it first a wasted pass.
                if (i + 1 < commands.size() && hidesEverything(commands[i + 1])) break;
                SDL_SetRenderDrawColor(renderer_, channel(c.color.r), channel(c.color.g), channel(c.color.b), 255);
                SDL_RenderClear(renderer_);
                break;
            case DrawKind::Sprite:
                if (!clippedAway_) drawSpriteNow(c);
                break;
            case DrawKind::Rect: {
                if (clippedAway_ || c.color.a <= 0) break;
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, channel(c.color.r), channel(c.color.g), channel(c.color.b),
                                       channel(c.color.a));
                const SDL_FRect r{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
                SDL_RenderFillRectF(renderer_, &r);
                break;
            }
            case DrawKind::Text:
                if (!clippedAway_) drawTextNow(frame.textDraw(c));
                break;
            case DrawKind::PushClip:
                clips_.push_back(clips_.empty() ? c.rect : intersect(clips_.back(), c.rect));
                applyClip();
                break;
            case DrawKind::PopClip:
                if (!clips_.empty()) clips_.pop_back();
                applyClip();
                break;
        }
    }
    clips_.clear();
    applyClip();
}

void SdlRenderBackend::drawSpriteNow(const DrawCommand& c) {
    const SpriteDraw& d = c.spriteDraw;
    if (d.tint.a <= 0 || d.size.x <= 0 || d.size.y <= 0) return;
    const RectF src = d.source;
    if (src.w <= 0 || src.h <= 0) return;
    SdlSpriteCache::PixelRect part;
    const SdlSpriteCache::Found art =
        sprites_->get(*c.sprite, {d.size.x / src.w, d.size.y / src.h}, d.tint, shownPart(d, part));
    if (!art.texture) return;
    const auto w = static_cast<float>(art.width), h = static_cast<float>(art.height);
    const SDL_Rect srcRect{static_cast<int>(std::lround(src.x * w)), static_cast<int>(std::lround(src.y * h)),
                           std::max(1, static_cast<int>(std::lround(src.w * w))),
                           std::max(1, static_cast<int>(std::lround(src.h * h)))};
    const bool whole = src.x == 0 && src.y == 0 && src.w == 1 && src.h == 1;
    SDL_FRect dst{d.centre.x - d.pivot.x * d.size.x, d.centre.y - d.pivot.y * d.size.y, d.size.x, d.size.y};
    const bool upright = d.rotation == 0;
    if (art.exact && upright) {
        // Drawn at its own size on whole pixels, the software renderer blits without resampling.
        // A raster made only in part (the part on screen) starts that far into the art.
        dst = {std::round(dst.x) + static_cast<float>(art.offsetX), std::round(dst.y) + static_cast<float>(art.offsetY),
               static_cast<float>(whole ? art.width : srcRect.w), static_cast<float>(whole ? art.height : srcRect.h)};
    }
    const SDL_FPoint pivot{d.pivot.x * dst.w, d.pivot.y * dst.h};
    const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    const Color tint = art.tinted ? Color{1, 1, 1, 1} : d.tint;
    SDL_SetTextureColorMod(art.texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(art.texture, channel(tint.a));
    // Opaque art at full alpha is copied: blending a sky the size of the screen is most of a software
    // frame. Turned art keeps blending, for the corners that turning leaves empty.
    const bool copy = art.opaque && tint.a >= 1 && upright;
    SDL_SetTextureBlendMode(art.texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect* source = whole ? nullptr : &srcRect;
    if (upright && flip == 0) {
        SDL_RenderCopyF(renderer_, art.texture, source, &dst);
    } else {
        // SDL turns clockwise on screen; the draw's rotation is counter-clockwise.
        SDL_RenderCopyExF(renderer_, art.texture, source, &dst, -d.rotation, &pivot,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

void SdlRenderBackend::drawTextNow(const TextDraw& d) {
    if (d.color.a <= 0) return;
    const int wrap = d.wrap ? std::max(1, static_cast<int>(d.box.w)) : 0;
    SdlTextCache::Entry& entry = text_->layout(d.text, d.pixelSize, d.bold, wrap);
    int w = 0, h = 0;
    SDL_Texture* texture = text_->texture(entry, d.horizontal, w, h);
    if (!texture) return;
    float x = d.box.x + alignOffset(static_cast<int>(d.horizontal), d.box.w, static_cast<float>(w));
    float y = d.box.y + alignOffset(static_cast<int>(d.vertical), d.box.h, static_cast<float>(h));
    // Upright text on whole pixels stays as crisp as it was rasterised.
    if (d.rotation == 0) {
        x = std::round(x);
        y = std::round(y);
    }
    const SDL_FRect dst{x, y, static_cast<float>(w), static_cast<float>(h)};
    const SDL_FPoint centre{d.box.x + d.box.w * 0.5f - x, d.box.y + d.box.h * 0.5f - y};
    SDL_SetTextureColorMod(texture, channel(d.color.r), channel(d.color.g), channel(d.color.b));
    SDL_SetTextureAlphaMod(texture, channel(d.color.a));
    if (d.rotation == 0) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -d.rotation, &centre, SDL_FLIP_NONE);
    }
}

bool SdlRenderBackend::saveScreenshot(const std::filesystem::path& png) {
    // After a present the back buffer's contents are undefined, so the last frame is drawn again first.
    execute(lastFrame());
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // No alpha channel: a window's alpha means nothing, and a viewer would show it as holes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
    std::string error = ok ? "" : SDL_GetError();
#ifdef __EMSCRIPTEN__
    // The browser build's libraries have no zlib of their own; SDL_image's encoder brings one.
    if (ok && IMG_SavePNG(surface, png.string().c_str()) != 0) error = IMG_GetError();
#else
    if (ok) error = writeRgbPng(png, w, h, static_cast<const unsigned char*>(surface->pixels), surface->pitch);
#endif
    ok = error.empty();
    if (!ok && options_.log) options_.log("cannot save the screenshot " + png.string() + ": " + error);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace wh
