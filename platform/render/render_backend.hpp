#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/core/math.hpp"

namespace wh {

struct Sprite;

struct RectF {
    float x = 0;  // left, screen pixels
    float y = 0;  // top, screen pixels (y down)
    float w = 0;
    float h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct SpriteDraw {
    Vec2 centre;             // where the pivot lands, screen pixels
    Vec2 size;               // pixels
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the size, from the top left
    float rotation = 0;      // degrees, counter-clockwise as seen on screen
    Color tint;
    bool flipX = false;
    bool flipY = false;
    // Part of the art to show, 0..1 from the top left (fill amounts cut this down).
    RectF source{0, 0, 1, 1};
};

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

struct TextDraw {
    std::string_view text;  // UTF-8, "\n" breaks lines
    RectF box;              // pixels; text is aligned inside it
    float pixelSize = 16;   // line height in pixels
    Color color;
    bool bold = false;
    bool wrap = true;  // wrap at the box's width
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    float rotation = 0;  // degrees, about the box's centre
};

struct RenderStats {
    std::uint64_t frames = 0;         // frames drawn and presented
    std::uint64_t skippedFrames = 0;  // frames in which nothing visible changed
    std::uint64_t spriteDraws = 0;
    std::uint64_t textDraws = 0;
    std::uint64_t textRasterisations = 0;  // texts turned into textures (cache misses)
    std::uint64_t spriteRasterisations = 0;
    std::uint64_t spritePixelsRasterised = 0;  // decoded from art files, before any resampling
    std::uint64_t spriteRastersFromDisk = 0;   // art rasterised by an earlier run, read back
    std::uint64_t layerBuilds = 0;             // still backdrops drawn into a kept texture
    std::uint64_t layerReuses = 0;             // frames that started from the kept backdrop
};

// What the world and the canvases are drawn through. The SDL backend rasterises art and text into cached
// textures; the null backend draws nothing and records what it was asked, for tests and headless runs.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual Vec2 outputSize() const = 0;
    virtual void beginFrame(Color clear) = 0;
    // The sprite must outlive the frame (assets do: the world keeps them): frames are replayed at their end.
    virtual void drawSprite(const Sprite& sprite, const SpriteDraw& draw) = 0;
    virtual void fillRect(const RectF& rect, Color color) = 0;
    virtual void drawText(const TextDraw& draw) = 0;
    // Width and height the text would take at that size, wrapped at maxWidth when maxWidth > 0.
    virtual Vec2 measureText(std::string_view text, float pixelSize, bool bold, float maxWidth) = 0;
    virtual void pushClip(const RectF& rect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;  // presents, unless the frame looks exactly like the last one shown
    // The next frame is drawn even if nothing changed (the window was uncovered or its contents lost).
    virtual void invalidate() {}
    // What is on the output is the last frame presented, at the output's present size: a frame that would
    // draw the same may be skipped (skipFrame() instead of beginFrame() ... endFrame()).
    virtual bool showsLastFrame() const { return false; }
    virtual void skipFrame() {}
    virtual bool saveScreenshot(const std::filesystem::path& png) = 0;
    virtual const RenderStats& stats() const = 0;
};

}  // namespace wh
