#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/advertising.hpp"
#include "platform/services/game_service.hpp"
#include "platform/services/log.hpp"
#include "platform/services/on_screen_keyboard.hpp"
#include "platform/services/random.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/services/url_opener.hpp"

namespace wh {

// What the engine offers the game beside the scene: one of each, owned by the world.
struct WorldServices {
    Log log;
    Random random;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AdvertisingService> ads;
    std::unique_ptr<GameService> gameService;
    std::unique_ptr<UrlOpener> urlOpener;
    SystemKeyboard systemKeyboard;
    std::string systemLanguage = "en";
    // YYYY-MM-DD in UTC, fixed for the run (a replay brings the date it was recorded on).
    std::string today;
};

}  // namespace wh
