#include "game/screens/screen_fitter.hpp"

#include "game/duel/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"

namespace wh {

namespace {
// Half the battlefield's width in world units, as the duel fits the game's camera.
constexpr float HALF_FIELD_WIDTH = 8.888889f;
}  // namespace

void ScreenFitter::start() {
    if (auto* scaler = getComponent<CanvasScaler>()) {
        sceneMatch_ = scaler->match;
        // Overlay canvases (the rating prompt, the achievements view) follow the wide-screen rule as the
        // game screen's canvas does, so their boxes keep to the same units on every shape.
        scaler->match = wideScreen() ? 1.0f : sceneMatch_;
    }
    // The screens fitted themselves when they started; only later changes are this component's.
    fittedVersion_ = world().screen().version();
    fitOwnCamera();
}

bool ScreenFitter::wideScreen() {
    const Screen& screen = world().screen();
    return screen.height() > 0 && static_cast<float>(screen.width()) / static_cast<float>(screen.height()) > 2.0f;
}

void ScreenFitter::fitOwnCamera() {
    if (!fitCamera) return;
    Camera* camera = Camera::main(world());
    const Screen& screen = world().screen();
    if (camera && screen.width() > 0 && screen.height() > 0)
        camera->orthographicSize =
            HALF_FIELD_WIDTH / (static_cast<float>(screen.width()) / static_cast<float>(screen.height()));
}

void ScreenFitter::update() {
    const Screen& screen = world().screen();
    if (screen.version() == fittedVersion_) return;
    fittedVersion_ = screen.version();
    if (GameManager* duel = world().findObjectOfType<GameManager>()) duel->calculateScreenAspect();
    fitOwnCamera();
    if (auto* scaler = getComponent<CanvasScaler>())
        scaler->match =
            static_cast<float>(screen.width()) / static_cast<float>(screen.height()) > 2.0f ? 1.0f : sceneMatch_;
}

}  // namespace wh
