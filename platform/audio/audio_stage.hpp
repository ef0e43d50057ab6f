#pragma once

#include <memory>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/frame_stage.hpp"

namespace wh {

// Owns the world's audio backend and gives it the frame's unscaled time, so sounds and music go on while
// the game is paused at time scale 0.
class AudioStage : public FrameStage {
  public:
    explicit AudioStage(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

    AudioBackend& backend() { return *backend_; }
    void beginFrame(World& world) override;

  private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace wh
