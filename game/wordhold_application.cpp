#include "game/wordhold_application.hpp"

#include "game/app/typist_bot.hpp"
#include "game/duel/word_bank.hpp"
#include "game/execution_ranks.hpp"
#include "game/localisation/parser.hpp"
#include "game/screens/ad_manager.hpp"
#include "game/screens/background_pause.hpp"
#include "game/screens/battle_feedback.hpp"
#include "game/screens/fade_body.hpp"
#include "game/screens/floating_text.hpp"
#include "game/screens/main_menu.hpp"
#include "game/screens/music_player.hpp"
#include "game/screens/saved_values.hpp"
#include "game/screens/screen_fitter.hpp"
#include "game/screens/show_info.hpp"
#include "game/screens/user_interface.hpp"
#include "game/screens/weather.hpp"
#include "game/services/achievements_view.hpp"
#include "game/services/canvas_rate.hpp"
#include "game/services/leaderboard.hpp"
#include "platform/app/script.hpp"
#include "platform/core/world.hpp"

namespace wh {

void registerDuelTypes(ComponentRegistry& registry);
void registerWavesTypes(ComponentRegistry& registry);
void registerCastleTypes(ComponentRegistry& registry);
void registerTypistTypes(ComponentRegistry& registry);

void registerGameTypes(World& world) {
    ComponentRegistry& r = world.registry();
    registerDuelTypes(r);
    registerWavesTypes(r);
    registerCastleTypes(r);
    r.add<Parser>("Parser");
    r.add<WordBank>("WordBank");
    r.add<SavedValues>("SavedValues");
    r.add<AdManager>("AdManager");
    r.add<MainMenu>("MainMenu");
    r.add<MusicPlayer>("MusicPlayer");
    r.add<Leaderboard>("Leaderboard");
    r.add<CanvasRate>("CanvasRate");
    r.add<RateboxAndroidDestroye>("RateboxAndroidDestroye");
    r.add<AchievementsView>("AchievementsView");
    r.add<FadeBody>("FadeBody", ExecutionRank::FADES);
    r.add<FloatingText>("FloatingText", ExecutionRank::FLOATING_TEXTS);
    r.add<ShowInfo>("ShowInfo", ExecutionRank::MESSAGE_LINE);
    r.add<Weather>("Weather", ExecutionRank::FADES);
    r.add<UserInterface>("UserInterface");
    r.add<ScreenFitter>("ScreenFitter");
    // Looks that follow the state of the frame: after the duel, the castle and the units have moved on.
    r.add<WordProgress>("WordProgress", ExecutionRank::MESSAGE_LINE);
    r.add<TargetMarker>("TargetMarker", ExecutionRank::MESSAGE_LINE);
    r.add<NextKeyHint>("NextKeyHint", ExecutionRank::MESSAGE_LINE);
    r.add<SlowTint>("SlowTint", ExecutionRank::MESSAGE_LINE);
    r.add<UnitVariety>("UnitVariety");
    r.add<CastleDamage>("CastleDamage", ExecutionRank::MESSAGE_LINE);
    r.add<AffordableLook>("AffordableLook", ExecutionRank::MESSAGE_LINE);
    registerTypistTypes(r);
}

Application wordholdApplication() {
    Application app;
    app.name = "Wordhold";
    app.version = WORDHOLD_VERSION;
    app.windowIcon = "icons/wordhold-128";
    app.achievementIds = {"WORDHOLD_ABOVE_1000", "WORDHOLD_ABOVE_10000", "WORDHOLD_ABOVE_25000", "WORDHOLD_ABOVE_50000",
                          "WORDHOLD_LAST_DEFENSE"};
    app.registerTypes = registerGameTypes;
    app.registerCommands = registerTypistBot;
    // What the game cannot start without, and so what ends it at boot when damaged: these scenes and
    // everything they name (templates, animations, art, sounds that are missing). What it goes on
    // without, saying so once: a language whose strings or word lists do not load (the arrows skip it;
    // only when no language loads does the game end), a sound or music that does not decode (silent),
    // a damaged settings or achievements file (set aside, defaults).
    app.requiredScenes = {"Boot", "Menu", "Game"};
    app.onBackground = pauseWhenInBackground;
    // Replays record app.version and refuse files of another: the waves, words and balance may differ.
    app.checkGhost = [](const nlohmann::json& game) -> std::optional<std::string> {
        if (game.value("mode", "") != "daily") return "not a replay of a daily game";
        return std::nullopt;
    };
    return app;
}

}  // namespace wh
