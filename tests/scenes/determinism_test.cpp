#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "game/app/typist_bot.hpp"
#include "platform/app/dump.hpp"
#include "platform/app/script.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// Two minutes of the real battle: several waves, the typist's slips and new words, arrows, bolts and
// deaths, so that anything drawn from an unseeded source or from an object's address shows.
constexpr const char* BATTLE = "load Game\nbot 6 3\nwait 120\n";

// The whole scene's dump after the script, from a fresh world with the given seed; each seed is played
// once per test run.
const nlohmann::ordered_json& finalState(std::uint64_t seed, int run = 0) {
    static std::map<std::pair<std::uint64_t, int>, nlohmann::ordered_json> played;
    auto [at, fresh] = played.try_emplace({seed, run});
    if (!fresh) return at->second;
    WorldOptions options;
    options.seed = seed;
    GameWorld w("", options);
    w.boot();
    ScriptDriver driver;
    registerTypistBot(driver);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(driver.run(*w, driver.parse(BATTLE), out, err), 0) << err.str();
    at->second = dumpFrame(*w, nullptr);
    return at->second;
}

// The score and the number of enemy units in a dump.
std::pair<long, int> scoreAndUnits(const nlohmann::ordered_json& dump) {
    long score = -1;
    int units = 0;
    for (const auto& object : dump.at("objects")) {
        const auto& components = object.at("components");
        if (components.contains("GameManager")) score = components["GameManager"].at("currentScore").get<long>();
        if (components.contains("UnitController")) ++units;
    }
    return {score, units};
}

TEST(Determinism, TheSameSeedAndScriptGiveTheSameFinalState) {
    const std::string first = finalState(11, 0).dump();
    const std::string second = finalState(11, 1).dump();
    // Not a trivially equal pair: the battle went on, with a score and units on the field.
    const auto [score, units] = scoreAndUnits(finalState(11, 0));
    EXPECT_GT(score, 0);
    EXPECT_GT(units, 0);
    if (first == second) return;
    // The first difference, with some context, rather than two whole dumps.
    std::size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    const std::size_t from = at > 300 ? at - 300 : 0;
    ADD_FAILURE() << "the runs part at character " << at << ":\n"
                  << first.substr(from, 500) << "\n---\n"
                  << second.substr(from, 500);
}

TEST(Determinism, ADifferentSeedGivesADifferentFinalState) { EXPECT_NE(finalState(11).dump(), finalState(12).dump()); }

}  // namespace
