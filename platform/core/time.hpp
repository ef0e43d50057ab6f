#pragma once

#include <algorithm>
#include <cstdint>

namespace wh {

// The frame clock. deltaTime is fixed at the start of each frame: the unscaled frame time, clamped after
// a stall, times timeScale. A change of timeScale during a frame applies from the next one.
class Time {
  public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    static constexpr float MAX_FRAME_TIME = 0.1f;
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 5;

    float deltaTime() const { return inFixedStep_ ? FIXED_DELTA_TIME : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float time() const { return static_cast<float>(time_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float fixedDeltaTime() const { return FIXED_DELTA_TIME; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

  private:
    friend class World;

    void beginFrame(float unscaledDelta) {
        unscaledDeltaTime_ = std::clamp(unscaledDelta, 0.0f, MAX_FRAME_TIME);
        deltaTime_ = unscaledDeltaTime_ * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDeltaTime_;
        ++frameCount_;
    }

    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace wh
