#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/frame_stage.hpp"
#include "platform/render/picture_watch.hpp"
#include "platform/render/render_backend.hpp"
#include "platform/render/rich_text.hpp"

namespace wh {

class Camera;
class Component;
class GameObject;

// Draws the world through the main camera: the clear colour, then every active SpriteRenderer by sorting
// order and scene order, then every TextWorld the same way. The canvases draw through the same backend in
// the UI stage's render(), which comes after this one; the frame is presented at the end of the frame,
// after every stage rendered, and only when it differs from the last one shown. A frame that the picture
// watch knows to be still is not even built: neither the world nor the canvases are walked, and the
// backend is told only that the frame was skipped.
class RenderStage : public FrameStage {
  public:
    explicit RenderStage(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

    RenderBackend& backend() { return *backend_; }
    // The window runner swaps the null backend for the real one once it has a window.
    void setBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    const RenderStats& stats() const { return backend_->stats(); }
    // A headless run shows its frames to nobody: with drawing off, neither the world nor the canvases are
    // walked for drawing, and the backend hears of no frame. Tests that read what was drawn leave it on.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    // This frame shows what the last one drawn showed, and is neither built nor presented.
    bool frameStill() const { return still_; }

    void render(World& world) override;
    void endFrame(World& world) override;

  private:
    struct Item {
        int order = 0;
        std::uint32_t index = 0;  // scene order
        Component* component = nullptr;
        friend bool operator<(const Item& a, const Item& b) {
            return a.order != b.order ? a.order < b.order : a.index < b.index;
        }
    };
    void collect(GameObject& object);

    std::unique_ptr<RenderBackend> backend_;
    // Kept between frames so that a steady frame allocates nothing.
    std::vector<Item> sprites_;
    std::vector<Item> texts_;
    std::vector<RichTextRun> runs_;
    std::uint32_t nextIndex_ = 0;
    Camera* camera_ = nullptr;  // this frame's
    bool drawing_ = true;
    bool still_ = false;
    PictureWatch watch_;
};

}  // namespace wh
