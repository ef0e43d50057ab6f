/*
 * Fills in the settings that the menu and the game screen read, testing for each key first so that
 * a player's own choices are kept.
 */
#include "game/screens/saved_values.hpp"

#include "game/localisation/parser.hpp"
#include "platform/core/world.hpp"

namespace wh {

void SavedValues::awake() {
    if (world().findObjectsOfType<SavedValues>(true).size() > 1) world().destroy(&gameObject());
    world().dontDestroyOnLoad(&gameObject());

    SettingsStore& settings = *world().services().settings;
    if (!settings.hasKey("MusicEnabled")) settings.setInt("MusicEnabled", 1);
    if (!settings.hasKey("SoundEnabled")) settings.setInt("SoundEnabled", 1);
    if (!settings.hasKey("Highscore")) settings.setInt("Highscore", 0);
    // A stored language ends the work here. Otherwise the device's language goes through
    // selectLoadable, and the language that returns is the one stored.
    if (settings.hasKey("Language")) return;

    Parser* parser = world().findObjectOfType<Parser>(true);
    const Language language = parser->selectLoadable(Parser::learnLanguage(world().services().systemLanguage), 1);
    settings.setInt("Language", static_cast<std::int32_t>(language));
}

}  // namespace wh
