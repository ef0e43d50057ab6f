#pragma once

#include <array>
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
struct SDL_Texture;

namespace wh {

struct SdlRenderOptions {
    std::filesystem::path regularFont;
    std::filesystem::path boldFont;  // may be empty: the regular face is emboldened
    TextCacheLimits textCache;
    std::function<void(std::string_view)> log;
    std::filesystem::path artCache;  // where rasterised art is kept between runs; empty: not kept
    // Keep the still backdrop of a frame (the first draws that stay the same frame after frame: sky, hills,
    // ground, castle) in a texture and start each frame from a copy of it.
    bool keepBackdrop = true;
};

// Draws through an SDL_Renderer it does not own. A frame is recorded as it is submitted and replayed at
// its end only when it differs from the last one shown; art and text come from caches, so a steady frame
// rasterises nothing. The draws a frame begins with that have stayed the same for a while (the backdrop,
// over which things move) are drawn once into a texture and each frame starts from a copy of it: one
// blit instead of several screens of blended pixels.
class SdlRenderBackend : public RecordingBackend {
  public:
    // Throws std::runtime_error naming the font when it cannot be read.
    SdlRenderBackend(SDL_Renderer* renderer, SdlRenderOptions options);
    ~SdlRenderBackend() override;

    Vec2 outputSize() const override;
    Vec2 measureText(std::string_view text, float pixelSize, bool bold, float maxWidth) override;
    void invalidate() override;
    // Draws the last frame again into the back buffer and writes it out.
    bool saveScreenshot(const std::filesystem::path& png) override;

    const SdlTextCache& textCache() const { return *text_; }

  protected:
    void present(const DrawList& frame) override;

  private:
    // Draws the frame from command `from` on, after the sprites the backdrop lifted out (movers_).
    void execute(const DrawList& frame, std::size_t from = 0);
    void executeCommands(const DrawList& frame, std::size_t from, std::size_t to,
                         const std::vector<std::size_t>* skip = nullptr);
    // How many of the frame's first commands the kept backdrop shows (0: none), after copying it to the
    // output; builds it anew when a longer still run of draws has lasted long enough.
    std::size_t backdropFor(const DrawList& frame);
    bool buildBackdrop(const DrawList& frame, std::size_t count, const std::vector<std::size_t>& movers);
    // Command i of `a` shows the very pixels command j of `b` does.
    bool sameLook(const DrawList& a, std::size_t i, const DrawList& b, std::size_t j);
    // The frame's first draws that `before` also made, but for sprites that moved (`movers`, indices) over
    // which nothing still of the run lies.
    std::size_t stillRun(const DrawList& frame, const DrawList& before, std::vector<std::size_t>& movers);
    // The frame's first `count` draws are those of `kept` but for `movers`, and nothing still lies over
    // where those now are.
    bool stillOver(const DrawList& frame, const DrawList& kept, std::size_t count,
                   const std::vector<std::size_t>* movers);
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

    struct Backdrop {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::size_t count = 0;            // how many of the first commands it stands for
        std::vector<std::size_t> movers;  // of those, the sprites it leaves out, drawn over it each frame
        DrawList commands;                // the frame it was drawn from
        bool valid = false;
    };
    Backdrop backdrop_;
    // The still runs of the last frames (see stillRun), the oldest overwritten.
    static constexpr std::size_t BACKDROP_STILL_FRAMES = 30;
    std::array<std::size_t, BACKDROP_STILL_FRAMES> runs_{};
    std::size_t runAt_ = 0;
    std::size_t runCount_ = 0;
    std::vector<std::size_t> movers_;  // this frame's, drawn first by execute()
    std::vector<RectF> scratchRects_;
    bool backdropFailed_ = false;  // render targets unsupported here: never tried again
    bool exactSizes_ = false;      // art is rasterised at the very sizes drawn (software rendering)
    int unsettledDraws_ = 0;       // sprites drawn from a stand-in raster, counted while a backdrop is built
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
