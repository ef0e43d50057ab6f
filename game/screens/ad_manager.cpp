/*
 * Registers as the advertising listener and loads scene 1 without waiting for the service's
 * answer; each reported failure runs both steps again, up to the retry limit.
 */
#include "game/screens/ad_manager.hpp"

#include "game/build_settings.hpp"
#include "platform/core/world.hpp"

namespace wh {

void AdManager::start() {
    // Must precede Init(), whose scene load would otherwise take this listener away before the
    // service answers.
    world().dontDestroyOnLoad(&gameObject());
    Init();
}

void AdManager::onDestroy() { world().services().ads->forget(this); }

void AdManager::Init() {
    const char* gameId = build::TARGET_IOS ? APP_KEY_IOS : APP_KEY_ANDROID;
    world().services().ads->initialize(gameId, TEST_MODE, this);
    world().loadScene(1);
}

void AdManager::onInitializationComplete() { failedInits = 0; }

void AdManager::onInitializationFailed(AdInitError /*error*/, const std::string& message) {
    ++failedInits;
    // The first three failures in a row each retry; the fourth only logs. A success sets the count
    // back to 0.
    if (failedInits > MAX_INIT_RETRIES) {
        world().log().write("advertising initialisation failed again (" + message + "); not retrying");
        return;
    }
    Init();
}

}  // namespace wh
