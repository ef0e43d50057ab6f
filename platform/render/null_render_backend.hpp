#pragma once

#include <string>
#include <vector>

#include "platform/render/recording_backend.hpp"

namespace wh {

class Screen;

// Draws nothing: records what it was asked to draw, for tests and headless runs. Its output is the
// world's screen (or a fixed size without one); text is measured as 0.6 of the size per character.
class NullRenderBackend : public RecordingBackend {
  public:
    explicit NullRenderBackend(const Screen* screen = nullptr, Vec2 size = {1920, 1080})
        : screen_(screen), size_(size) {}

    Vec2 outputSize() const override;
    Vec2 measureText(std::string_view text, float pixelSize, bool bold, float maxWidth) override;
    bool saveScreenshot(const std::filesystem::path& png) override;

    struct RecordedText {
        std::string text;
        RectF box;
        float pixelSize = 0;
        Color color;
        bool bold = false;
    };
    struct RecordedSprite {
        const Sprite* sprite = nullptr;
        SpriteDraw draw;
    };
    // What the last frame that ended drew, in order.
    std::vector<RecordedText> texts() const;
    std::vector<RecordedSprite> sprites() const;

  protected:
    void present(const DrawList&) override {}

  private:
    const Screen* screen_;
    Vec2 size_;
};

}  // namespace wh
