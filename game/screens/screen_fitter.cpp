#include "game/screens/screen_fitter.hpp"

#include "game/duel/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"

namespace wh {

void ScreenFitter::start() {
    if (auto* scaler = getComponent<CanvasScaler>()) sceneMatch_ = scaler->match;
    // The screens fitted themselves when they started; only later changes are this component's.
    fittedVersion_ = world().screen().version();
}

void ScreenFitter::update() {
    const Screen& screen = world().screen();
    if (screen.version() == fittedVersion_) return;
    fittedVersion_ = screen.version();
    if (GameManager* duel = world().findObjectOfType<GameManager>()) duel->calculateScreenAspect();
    if (auto* scaler = getComponent<CanvasScaler>())
        scaler->match =
            static_cast<float>(screen.width()) / static_cast<float>(screen.height()) > 2.0f ? 1.0f : sceneMatch_;
}

}  // namespace wh
