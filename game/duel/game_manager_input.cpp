// The devices side of the duel: the shortcut numbers a hardware keyboard brings, the small-or-large screen
// test and the camera fit.
#include <cmath>
#include <iterator>

#include "game/duel/game_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"

namespace wh {

namespace {

// Screens whose diagonal is above this many inches count as tablets.
constexpr float LARGE_SCREEN_INCHES = 6.5f;
// Half the battlefield's width in world units, kept on every screen.
constexpr float HALF_FIELD_WIDTH = 8.888889f;

// The digits are those of the per-frame intake: 1 upgrade, 2 repair, 3 mortar, 4 slow-down, the order of
// `powerupTitles`.
constexpr const char* SHORTCUTS[] = {" (1)", " (2)", " (3)", " (4)"};

}  // namespace

void GameManager::ChangePowerupTitles(bool fromLanguage) {
    // From the intake (false) only until a keyboard is seen; from the text binding (true), which has just
    // rewritten the titles, only once one has been seen.
    if (fromLanguage != keyboardDetected) return;
    shortcutHintsShown = true;
    for (std::size_t i = 0; i < std::size(SHORTCUTS) && i < powerupTitles.size(); ++i)
        powerupTitles[i]->text += SHORTCUTS[i];
}

std::string GameManager::shortcutHint(std::int32_t command) const {
    if (!shortcutHintsShown || command < 0 || command >= static_cast<std::int32_t>(std::size(SHORTCUTS))) return {};
    return SHORTCUTS[static_cast<std::size_t>(command)];
}

bool GameManager::learnTabletOrPhone() {
    const Screen& screen = world().screen();
    const float dpi = screen.dpi();
    const float w = static_cast<float>(screen.width()) / dpi;
    const float h = static_cast<float>(screen.height()) / dpi;
    // A density of 0 makes the diagonal infinite: such a screen counts as large.
    return std::sqrt(w * w + h * h) > LARGE_SCREEN_INCHES;
}

void GameManager::calculateScreenAspect() {
    Camera* camera = Camera::main(world());
    if (!camera) return;
    const Screen& screen = world().screen();
    camera->orthographicSize =
        HALF_FIELD_WIDTH / (static_cast<float>(screen.width()) / static_cast<float>(screen.height()));
}

}  // namespace wh
