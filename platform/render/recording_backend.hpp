#pragma once

#include "platform/render/draw_list.hpp"
#include "platform/render/render_backend.hpp"

namespace wh {

// The part both backends share: every call of a frame is recorded, and at its end the frame is handed to
// present() only when its signature differs from the last frame shown. A still menu thus costs the
// recording and one hash compare, not a redraw.
class RecordingBackend : public RenderBackend {
  public:
    void beginFrame(Color clear) override;
    void drawSprite(const Sprite& sprite, const SpriteDraw& draw) override;
    void fillRect(const RectF& rect, Color color) override;
    void drawText(const TextDraw& draw) override;
    void pushClip(const RectF& rect) override;
    void popClip() override;
    void endFrame() override;
    void invalidate() override { shownValid_ = false; }
    bool showsLastFrame() const override;
    void skipFrame() override { ++stats_.skippedFrames; }
    const RenderStats& stats() const override { return stats_; }

    // The last frame that ended (drawn or skipped), as it was submitted.
    const DrawList& lastFrame() const { return last_; }

  protected:
    // Draws the frame and shows it.
    virtual void present(const DrawList& frame) = 0;
    RenderStats stats_;

  private:
    DrawList current_;
    DrawList last_;
    std::uint64_t shownSignature_ = 0;
    bool shownValid_ = false;
};

}  // namespace wh
