#pragma once

#include <cstdint>

#include "platform/core/operations.hpp"

namespace wh {

// Keeps the screen fit when the window changes shape during play: the game's camera keeps the battlefield's
// width, and the canvas follows the wide-screen rule (height-matched beyond 2:1, its scene setting
// otherwise). Phones never resize; desktop windows do.
class ScreenFitter : public Component {
  public:
    // Scenes without the duel (the menu) fit their camera to the battlefield's width themselves, so the
    // castle and the sun stand where the scene puts them on every screen shape.
    bool fitCamera = false;

    void describe(Fields& f) override { f.value("fitCamera", fitCamera); }
    void start() override;
    void update() override;

  private:
    void fitOwnCamera();
    bool wideScreen();

    std::uint64_t fittedVersion_ = 0;
    float sceneMatch_ = 0;
};

}  // namespace wh
