#pragma once

#include <cstdint>

#include "platform/core/scene_revision.hpp"

namespace wh {

// The window's drawable area in pixels and the display's density. The version changes on every resize,
// so whoever fits the camera or scales canvases can tell that it must fit again.
class Screen {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    float dpi() const { return dpi_; }
    std::uint64_t version() const { return version_; }

    void set(int width, int height, float dpi) {
        if (width == width_ && height == height_ && dpi == dpi_) return;
        width_ = width;
        height_ = height;
        dpi_ = dpi;
        ++version_;
        SceneRevision::structureChanged();
    }

  private:
    int width_ = 1920;
    int height_ = 1080;
    float dpi_ = 420;
    std::uint64_t version_ = 1;
};

}  // namespace wh
