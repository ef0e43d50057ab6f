#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/raster_disk_cache.hpp"
#include "platform/render/recording_backend.hpp"
#include "platform/render/sdl_sprite_cache.hpp"
#include "platform/render/sdl_text_cache.hpp"

struct SDL_Renderer;
struct SDL_Rect;

namespace wh {

struct SdlRenderOptions {
    std::filesystem::path regularFont;
    std::filesystem::path boldFont;  // may be empty: the regular face is emboldened
    TextCacheLimits textCache;
    std::function<void(std::string_view)> log;
    std::filesystem::path artCache;  // where rasterised art is kept between runs; empty: not kept
};

// Draws through an SDL_Renderer it does not own. A frame is recorded as it is submitted and replayed at
// its end only when it differs from the last one shown; art and text come from caches, so a steady frame
// rasterises nothing.
class SdlRenderBackend : public RecordingBackend {
  public:
    // Throws std::runtime_error naming the font when it cannot be read.
    SdlRenderBackend(SDL_Renderer* renderer, SdlRenderOptions options);
    ~SdlRenderBackend() override;

    Vec2 outputSize() const override;
    Vec2 measureText(std::string_view text, float pixelSize, bool bold, float maxWidth) override;
    // Draws the last frame again into the back buffer and writes it out.
    bool saveScreenshot(const std::filesystem::path& png) override;

    const SdlTextCache& textCache() const { return *text_; }

  protected:
    void present(const DrawList& frame) override;

  private:
    void execute(const DrawList& frame);
    void drawSpriteNow(const DrawCommand& c);
    // The command draws opaque art over the whole output.
    bool hidesEverything(const DrawCommand& c);
    // The part of the draw's exact raster that lies on the output, for the sprite cache; null where the cache
    // cannot make a part (turned, flipped or cut art, or a GPU renderer).
    const SdlSpriteCache::PixelRect* shownPart(const SpriteDraw& d, SdlSpriteCache::PixelRect& part) const;
    void drawTextNow(const TextDraw& d);
    void applyClip();

    SDL_Renderer* renderer_;
    SdlRenderOptions options_;
    std::unique_ptr<RasterDiskCache> disk_;
    std::unique_ptr<SdlSpriteCache> sprites_;
    std::unique_ptr<SdlTextCache> text_;
    std::vector<RectF> clips_;
    std::vector<SdlSpriteCache::Planned> drawnSprites_;  // kept, so a frame allocates nothing to list them
    bool clippedAway_ = false;                           // the current clip is empty: nothing shows
};

class Resources;

// The fonts the game draws with: DejaVu Sans and DejaVu Sans Bold, from the game's resources (fonts/) if
// it ships them, else from the system (fonts-dejavu-core). Empty paths when there are none.
struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;
};
FontFiles findFontFiles(const Resources* resources);

}  // namespace wh
