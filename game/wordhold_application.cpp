#include "game/wordhold_application.hpp"

#include "platform/app/script.hpp"
#include "platform/core/world.hpp"

namespace wh {

Application wordholdApplication() {
    Application app;
    app.achievementIds = {"WORDHOLD_ABOVE_1000", "WORDHOLD_ABOVE_10000", "WORDHOLD_ABOVE_25000",
                          "WORDHOLD_ABOVE_50000", "WORDHOLD_LAST_DEFENSE"};
    app.registerTypes = [](World&) {};
    app.registerCommands = [](ScriptDriver&) {};
    return app;
}

}  // namespace wh
