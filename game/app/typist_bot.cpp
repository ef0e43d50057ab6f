#include "game/app/typist_bot.hpp"

#include <memory>

#include "game/duel/game_manager.hpp"
#include "platform/app/script.hpp"
#include "platform/core/world.hpp"
#include "platform/services/random.hpp"
#include "platform/services/text.hpp"

namespace wh {

namespace {

struct Typist {
    float charactersPerSecond = 0;
    int wrongPerHundred = 0;
    float dt = 1.0f / 60.0f;
    double owed = 0;  // characters due but not yet typed
    // Its own generator, so a typist never changes the game's random draws.
    Random random{0x7157};
    Ref<GameManager> found;

    void beforeFrame(World& world) {
        if (charactersPerSecond <= 0) return;
        // Kept between frames; looked for again only when it is no longer what a search would find.
        GameManager* duel = found.get();
        if (!duel || duel->destroyRequested() || duel->gameObject().destroyRequested() ||
            !duel->gameObject().activeInHierarchy()) {
            duel = world.findObjectOfType<GameManager>();
            found.reset(duel);
        }
        if (!duel || !duel->currentEnemy || duel->waitingForEnemy || duel->chosenWord.empty()) {
            owed = 0;  // nothing to type: a person waits, and does not save up keystrokes
            return;
        }
        owed += static_cast<double>(charactersPerSecond) * dt;
        std::size_t next = duel->userWord.size();
        std::u16string typed;
        while (owed >= 1.0 && next < duel->chosenWord.size()) {
            owed -= 1.0;
            char16_t letter = duel->chosenWord[next];
            if (random.range(0, 100) < wrongPerHundred) {
                // A neighbouring letter, never the right one.
                letter = letter == u'Q' ? u'W' : u'Q';
                typed += letter;
                break;  // a wrong letter brings a new word: look again next frame
            }
            typed += letter;
            ++next;
        }
        if (!typed.empty()) world.pendingInput().addText(utf16ToUtf8(typed));
    }
};

}  // namespace

void registerTypistBot(ScriptDriver& driver) {
    auto typist = std::make_shared<Typist>();
    driver.addCommand(
        "bot",
        [](const ScriptCommand& c) {
            if (c.args.empty() || c.args.size() > 2) throw std::invalid_argument("usage: bot CPS [WRONG]");
            std::size_t used = 0;
            const double cps = std::stod(c.args[0], &used);
            if (used != c.args[0].size() || cps < 0) throw std::invalid_argument("CPS must be a number >= 0");
            if (c.args.size() == 2) {
                const int wrong = std::stoi(c.args[1], &used);
                if (used != c.args[1].size() || wrong < 0 || wrong > 100)
                    throw std::invalid_argument("WRONG must be a whole number from 0 to 100");
            }
        },
        [typist](ScriptDriver::RunState& state, const ScriptCommand& c) {
            typist->charactersPerSecond = std::stof(c.args[0]);
            typist->wrongPerHundred = c.args.size() == 2 ? std::stoi(c.args[1]) : 0;
            typist->owed = 0;
            typist->dt = state.dt;
        });
    driver.addFrameHook([typist](World& world) { typist->beforeFrame(world); });
}

}  // namespace wh
