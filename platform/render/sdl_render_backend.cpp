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

FontBytes readFont(const std::filesystem::path& file) {
    FontBytes bytes = FontBytes::read(file);
    if (bytes.empty()) throw std::runtime_error("cannot read the font " + file.string());
    return bytes;
}

RectF intersect(const RectF& a, const RectF& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// A backdrop is kept once the same first draws have been seen for as many frames in a row as the backend
// remembers runs of (BACKDROP_STILL_FRAMES): by then the art they use has settled at its exact sizes, so
// the kept picture is the one those draws would keep making; and only when they cover at least this many screens: a
// backdrop costs a copy of the screen each frame.
constexpr float BACKDROP_WORTH_SCREENS = 1.5f;

// Screens' worth of pixels the frame's first `count` commands fill, those lifted out left aside.
float screensFilled(const DrawList& frame, std::size_t count, const std::vector<std::size_t>& movers, Vec2 output) {
    const float screen = std::max(1.0f, output.x * output.y);
    float pixels = 0;
    const auto& commands = frame.commands();
    for (std::size_t i = 0; i < count && i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (std::binary_search(movers.begin(), movers.end(), i)) continue;
        if (c.kind == DrawKind::Clear) pixels += screen;
        if (c.kind == DrawKind::Sprite) pixels += std::abs(c.spriteDraw.size.x * c.spriteDraw.size.y);
        if (c.kind == DrawKind::Rect) pixels += std::abs(c.rect.w * c.rect.h);
        if (c.kind == DrawKind::Text) pixels += std::abs(c.text.box.w * c.text.box.h);
    }
    return pixels / screen;
}

// Where a command can leave pixels, with a margin for rounding to whole pixels and for filtering; texts
// are not bounded here (their textures may outgrow their boxes), so they count as covering everything.
RectF footprint(const DrawCommand& c, Vec2 output) {
    constexpr float MARGIN = 2;
    const RectF everything{-1e9f, -1e9f, 2e9f, 2e9f};
    switch (c.kind) {
        case DrawKind::Sprite: {
            const SpriteDraw& d = c.spriteDraw;
            if (d.rotation == 0) {
                const float left = d.centre.x - d.pivot.x * d.size.x, top = d.centre.y - d.pivot.y * d.size.y;
                return {std::min(left, left + d.size.x) - MARGIN, std::min(top, top + d.size.y) - MARGIN,
                        std::abs(d.size.x) + 2 * MARGIN, std::abs(d.size.y) + 2 * MARGIN};
            }
            // Turned about the pivot: within the circle through the farthest corner.
            const float rx = std::max(d.pivot.x, 1 - d.pivot.x) * std::abs(d.size.x);
            const float ry = std::max(d.pivot.y, 1 - d.pivot.y) * std::abs(d.size.y);
            const float r = std::sqrt(rx * rx + ry * ry) + MARGIN;
            return {d.centre.x - r, d.centre.y - r, 2 * r, 2 * r};
        }
        case DrawKind::Rect:
            return {c.rect.x - MARGIN, c.rect.y - MARGIN, c.rect.w + 2 * MARGIN, c.rect.h + 2 * MARGIN};
        case DrawKind::Clear:
            return {0, 0, output.x, output.y};
        default:
            return everything;
    }
}

bool overlap(const RectF& a, const RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool isMover(std::size_t i, const std::vector<std::size_t>* movers) {
    return movers && std::binary_search(movers->begin(), movers->end(), i);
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
    FontBytes bold;
    if (!options_.boldFont.empty()) bold = readFont(options_.boldFont);
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    disk_ = std::make_unique<RasterDiskCache>(options_.artCache, RasterDiskCache::DEFAULT_BYTE_LIMIT, options_.log);
    sprites_ = std::make_unique<SdlSpriteCache>(
        renderer_, (exactSizes_ = software) ? SdlSpriteCache::Mode::ExactSizes : SdlSpriteCache::Mode::Buckets, stats_,
        options_.log, disk_.get());
    text_ = std::make_unique<SdlTextCache>(renderer_, readFont(options_.regularFont), std::move(bold),
                                           options_.textCache, stats_);
}

SdlRenderBackend::~SdlRenderBackend() {
    if (backdrop_.texture) SDL_DestroyTexture(backdrop_.texture);
}

void SdlRenderBackend::invalidate() {
    RecordingBackend::invalidate();
    // Render targets may have lost their contents with the window's.
    backdrop_.valid = false;
    runCount_ = 0;
}

bool SdlRenderBackend::sameLook(const DrawList& a, std::size_t i, const DrawList& b, std::size_t j) {
    if (a.sameCommand(i, b, j)) return true;
    // Upright art that has its exact raster is blitted at whole pixels: a drift of a fraction of a pixel
    // (a sun crossing the sky) changes nothing on screen until it reaches the next pixel.
    const DrawCommand& x = a.commands()[i];
    const DrawCommand& y = b.commands()[j];
    if (x.kind != DrawKind::Sprite || y.kind != DrawKind::Sprite || x.sprite != y.sprite) return false;
    const SpriteDraw& p = x.spriteDraw;
    const SpriteDraw& q = y.spriteDraw;
    const bool whole = p.source.x == 0 && p.source.y == 0 && p.source.w == 1 && p.source.h == 1;
    if (!whole || p.rotation != 0 || q.rotation != 0 || !(p.size == q.size) || !(p.pivot == q.pivot) ||
        !(p.tint == q.tint) || p.flipX != q.flipX || p.flipY != q.flipY ||
        !(q.source.x == 0 && q.source.y == 0 && q.source.w == 1 && q.source.h == 1))
        return false;
    if (std::round(p.centre.x - p.pivot.x * p.size.x) != std::round(q.centre.x - q.pivot.x * q.size.x) ||
        std::round(p.centre.y - p.pivot.y * p.size.y) != std::round(q.centre.y - q.pivot.y * q.size.y))
        return false;
    // The same lookup drawing makes, so it settles the art as drawing would.
    SdlSpriteCache::PixelRect part;
    return sprites_->get(*x.sprite, p.size, p.tint, shownPart(p, part)).exact;
}

std::size_t SdlRenderBackend::stillRun(const DrawList& frame, const DrawList& before,
                                       std::vector<std::size_t>& movers) {
    movers.clear();
    if (!frame.begun() || !before.begun() || !(frame.outputSize() == before.outputSize())) return 0;
    const Vec2 out = frame.outputSize();
    std::vector<RectF>& moved = scratchRects_;
    moved.clear();
    std::size_t run = 0;
    const std::size_t n = std::min(frame.commands().size(), before.commands().size());
    for (std::size_t i = 0; i < n; ++i) {
        const DrawCommand& c = frame.commands()[i];
        if (c.kind == DrawKind::PushClip || c.kind == DrawKind::PopClip) break;
        if (sameLook(frame, i, before, i)) {
            // Still, but what moved before it must not lie under it.
            const RectF at = footprint(c, out);
            if (std::any_of(moved.begin(), moved.end(), [&](const RectF& m) { return overlap(m, at); })) break;
        } else {
            if (i == 0 || c.kind != DrawKind::Sprite || before.commands()[i].kind != DrawKind::Sprite) break;
            movers.push_back(i);
            moved.push_back(footprint(c, out));
        }
        run = i + 1;
    }
    // Lifting out what ends the run gains nothing.
    while (!movers.empty() && movers.back() + 1 == run) {
        movers.pop_back();
        --run;
    }
    return run;
}

bool SdlRenderBackend::stillOver(const DrawList& frame, const DrawList& kept, std::size_t count,
                                 const std::vector<std::size_t>* movers) {
    if (count > frame.commands().size()) return false;
    const Vec2 out = frame.outputSize();
    std::vector<RectF>& moved = scratchRects_;
    moved.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const DrawCommand& c = frame.commands()[i];
        if (isMover(i, movers)) {
            if (c.kind != DrawKind::Sprite) return false;
            moved.push_back(footprint(c, out));
            continue;
        }
        if (!sameLook(frame, i, kept, i)) return false;
        const RectF at = footprint(c, out);
        if (std::any_of(moved.begin(), moved.end(), [&](const RectF& m) { return overlap(m, at); })) return false;
    }
    return true;
}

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
    execute(frame, backdropFor(frame));
    SDL_RenderPresent(renderer_);
}

std::size_t SdlRenderBackend::backdropFor(const DrawList& frame) {
    movers_.clear();
    if (!options_.keepBackdrop || backdropFailed_) return 0;
    const Vec2 out = outputSize();
    Backdrop& b = backdrop_;
    if (b.valid && !(b.width == static_cast<int>(out.x) && b.height == static_cast<int>(out.y) &&
                     frame.outputSize() == b.commands.outputSize() && stillOver(frame, b.commands, b.count, &b.movers)))
        b.valid = false;
    // The still run: what this frame shares with the one before, sprites that moved lifted out. Once a run
    // longer than what the backdrop holds has lasted long enough, and is worth a copy of the screen, the
    // backdrop is drawn anew from it.
    std::vector<std::size_t> moved;
    const std::size_t run = stillRun(frame, lastFrame(), moved);
    // The shortest run of the last frames is what has stood still all that time.
    runs_[runAt_] = run;
    runAt_ = (runAt_ + 1) % runs_.size();
    runCount_ = std::min(runCount_ + 1, runs_.size());
    const std::size_t held = b.valid ? b.count : 0;
    const std::size_t shortest = runCount_ == runs_.size() ? *std::min_element(runs_.begin(), runs_.end()) : 0;
    if (shortest > held) {
        std::erase_if(moved, [&](std::size_t i) { return i >= shortest; });
        const float gain = screensFilled(frame, shortest, moved, out) -
                           (b.valid ? screensFilled(b.commands, b.count, b.movers, out) : 0);
        if (gain >= (b.valid ? 0.5f : BACKDROP_WORTH_SCREENS)) {
            // Whether or not it works out, the next try waits for as many frames again.
            runCount_ = 0;
            if (buildBackdrop(frame, shortest, moved)) {
                movers_ = b.movers;
                return b.count;
            }
        }
    }
    if (!b.valid) return 0;
    // Copied over the whole output: the backdrop begins with what clears it.
    SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, b.texture, nullptr, nullptr);
    ++stats_.layerReuses;
    movers_ = b.movers;
    return b.count;
}

bool SdlRenderBackend::buildBackdrop(const DrawList& frame, std::size_t count, const std::vector<std::size_t>& movers) {
    Backdrop& b = backdrop_;
    const Vec2 out = outputSize();
    const int w = static_cast<int>(out.x), h = static_cast<int>(out.y);
    if (w <= 0 || h <= 0 || frame.commands().empty() || frame.commands().front().kind != DrawKind::Clear) return false;
    if (b.texture && (b.width != w || b.height != h)) {
        SDL_DestroyTexture(b.texture);
        b.texture = nullptr;
    }
    if (!b.texture) {
        // The window's own pixel format, so that blending into it gives the very pixels drawing on the
        // window would.
        SDL_RendererInfo info{};
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0)
            format = info.texture_formats[0];
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
            const Uint32 own = SDL_GetWindowPixelFormat(window);
            if (own != SDL_PIXELFORMAT_UNKNOWN) format = own;
        }
        b.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!b.texture) {
            backdropFailed_ = true;
            if (options_.log) options_.log(std::string("no backdrop texture: ") + SDL_GetError());
            return false;
        }
        b.width = w;
        b.height = h;
    }
    if (SDL_SetRenderTarget(renderer_, b.texture) != 0) {
        backdropFailed_ = true;
        if (options_.log) options_.log(std::string("cannot draw into a backdrop: ") + SDL_GetError());
        return false;
    }
    unsettledDraws_ = 0;
    executeCommands(frame, 0, count, &movers);
    SDL_SetRenderTarget(renderer_, nullptr);
    b.commands = frame;
    b.count = count;
    b.movers = movers;
    // Art drawn from a stand-in raster (a backdrop part evicted while it was kept, say) would stay so in
    // the backdrop while drawing anew would soon show the exact one: such a backdrop serves this frame only.
    b.valid = unsettledDraws_ == 0;
    ++stats_.layerBuilds;
    SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, b.texture, nullptr, nullptr);
    ++stats_.layerReuses;
    return true;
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

void SdlRenderBackend::execute(const DrawList& frame, std::size_t from) {
    // What the backdrop leaves out of its draws goes over it first, in order: nothing still after them
    // in the backdrop covers them, so the pixels are those of drawing everything in order.
    for (const std::size_t i : movers_) drawSpriteNow(frame.commands()[i]);
    movers_.clear();
    executeCommands(frame, from, frame.commands().size());
}

void SdlRenderBackend::executeCommands(const DrawList& frame, std::size_t from, std::size_t to,
                                       const std::vector<std::size_t>* skip) {
    clips_.clear();
    applyClip();
    const std::vector<DrawCommand>& commands = frame.commands();
    for (std::size_t i = from; i < to && i < commands.size(); ++i) {
        if (isMover(i, skip)) continue;
        const DrawCommand& c = commands[i];
        switch (c.kind) {
            case DrawKind::Clear:
                // A sky that covers the whole screen makes clearing it first a wasted pass.
                if (i + 1 < to && i + 1 < commands.size() && !isMover(i + 1, skip) && hidesEverything(commands[i + 1]))
                    break;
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
    // Until art has its exact raster (a few frames at one size), it is drawn from the nearest one.
    if (exactSizes_ && !art.exact) ++unsettledDraws_;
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
