// The difficulty curve: whole games of the real game scene, headless, played by the simulated typist at
// several speeds, each until the castle falls or a limit of game time. Prints, per typist, the wave it
// reached, how long it held, and how fast the simulation ran.
//
//   difficulty_bench [--seed N] [--wrong N] [--limit GAME_SECONDS] [--wall WALL_SECONDS] [--trace] [CPS ...]
//
// Defaults: seed 1, 2 wrong letters per hundred, 3600 game seconds, 600 wall seconds a game, typists at
// 3, 5, 8 and 12 characters per second. A game that hits the wall-clock limit is cut short and marked.
// --trace prints a line per wave: the castle's hit points when it began, and for each kind of enemy the
// longest a unit of that wave lived before the ballista marked it (compare with the kind's walk time).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/screens/user_interface.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "game/waves/unit_controller.hpp"
#include "game/wordhold_application.hpp"
#include "platform/app/script.hpp"
#include "platform/core/world.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    std::uint64_t seed = 1;
    int wrong = 2;
    double limit = 3600;
    double wall = 600;
    bool trace = false;
    std::vector<double> speeds;
};

struct Outcome {
    int wave = 0;
    double gameSeconds = 0;
    long frames = 0;
    double wallSeconds = 0;
    bool fell = false;
    bool cutShort = false;  // stopped by the wall-clock limit
    int hp = 0;
    int gold = 0;
    int score = 0;
};

// A data directory of its own for each game, so no game sees another's settings or best score.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wordhold-difficulty-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data directory");
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Watches every frame: when each unit appeared and when it was marked, per wave.
class WaveTracer {
  public:
    explicit WaveTracer(double cps) : cps_(cps) {}

    void look(wh::World& world, double now) {
        const auto* spawner = world.findObjectOfType<wh::EnemySpawner>();
        const auto* castle = world.findObjectOfType<wh::Castle>();
        if (!spawner || !castle) return;
        if (spawner->currentWaveNo != wave_) {
            report();
            wave_ = spawner->currentWaveNo;
            waveStart_ = now;
            hpAtStart_ = castle->currentHP;
            slowest_.fill(-1);
        }
        for (wh::UnitController* unit : world.findObjectsOfType<wh::UnitController>()) {
            if (unit->dead) {
                seen_.erase(unit);
                continue;
            }
            Seen& seen = seen_.try_emplace(unit, Seen{now, wave_}).first->second;
            if (unit->eliminated && !seen.marked) {
                seen.marked = true;
                if (seen.wave == wave_) {
                    double& slowest = slowest_[static_cast<std::size_t>(unit->enemyType)];
                    slowest = std::max(slowest, now - seen.since);
                }
            }
        }
    }
    void report() const {
        if (wave_ == 0) return;
        std::printf("  %.1f cps: wave %d at %.1f s, %d hp; slowest marks:", cps_, wave_, waveStart_, hpAtStart_);
        static constexpr std::array<const char*, 7> KINDS{"swordsman", "archer",    "spearman", "camel",
                                                          "catapult",  "berserker", "elephant"};
        for (std::size_t i = 0; i < KINDS.size(); ++i)
            if (slowest_[i] >= 0) std::printf(" %s %.1f s", KINDS[i], slowest_[i]);
        std::printf("\n");
    }

  private:
    struct Seen {
        double since;
        int wave;
        bool marked = false;
    };
    double cps_;
    int wave_ = 0;
    double waveStart_ = 0;
    int hpAtStart_ = 0;
    std::array<double, 7> slowest_{};
    // A unit leaves this map when it dies, before it is destroyed, so an address is never reused while
    // its entry exists.
    std::map<const wh::UnitController*, Seen> seen_;
};

void runScript(wh::ScriptDriver& driver, wh::World& world, const std::vector<wh::ScriptCommand>& commands) {
    std::ostringstream out;
    std::ostringstream err;
    if (driver.run(world, commands, out, err) != 0) throw std::runtime_error("script failed: " + err.str());
}

// One game, started as the headless runner starts it: the boot scene, one frame, then the script.
Outcome play(const Settings& settings, double cps, const std::filesystem::path& executable) {
    const wh::Application app = wh::wordholdApplication();
    wh::CommandLine options;
    options.headless = true;
    options.seed = settings.seed;
    ScratchDirectory data;
    std::unique_ptr<wh::World> world = wh::createWorld(app, options, executable, data.path(), "en");
    world->log().setEcho(false);  // a long game writes thousands of achievement lines
    wh::ScriptDriver driver;
    app.registerCommands(driver);
    if (!wh::boot(*world)) throw std::runtime_error(world->lastLoadError());
    world->tick(1.0f / 60.0f);

    const auto started = Clock::now();
    runScript(driver, *world,
              driver.parse("load Game\nbot " + std::to_string(cps) + " " + std::to_string(settings.wrong) + "\n"));
    const double startTime = world->time().time();
    const std::int64_t startFrame = world->time().frameCount();
    // Half a second of frames between looks is fine enough for the figures; the tracer looks at each.
    const auto chunk = driver.parse(settings.trace ? "frames 1\n" : "frames 30\n");
    WaveTracer tracer(cps);

    Outcome outcome;
    for (;;) {
        runScript(driver, *world, chunk);
        outcome.gameSeconds = world->time().time() - startTime;
        if (settings.trace) tracer.look(*world, outcome.gameSeconds);
        outcome.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
        const auto* screen = world->findObjectOfType<wh::UserInterface>();
        outcome.fell = screen && screen->onLoseScreen;
        if (outcome.fell || outcome.gameSeconds >= settings.limit) break;
        if (outcome.wallSeconds >= settings.wall) {
            outcome.cutShort = true;
            break;
        }
    }
    if (settings.trace) tracer.report();
    outcome.frames = static_cast<long>(world->time().frameCount() - startFrame);
    if (const auto* spawner = world->findObjectOfType<wh::EnemySpawner>()) outcome.wave = spawner->currentWaveNo;
    if (const auto* castle = world->findObjectOfType<wh::Castle>()) outcome.hp = castle->currentHP;
    if (const auto* duel = world->findObjectOfType<wh::GameManager>()) {
        outcome.gold = duel->totalMoney;
        outcome.score = duel->currentScore;
    }
    return outcome;
}

Settings parseArguments(int argc, char** argv) {
    Settings s;
    auto number = [&](int& i) {
        if (i + 1 >= argc) throw std::invalid_argument(std::string(argv[i]) + " needs a value");
        return std::stod(argv[++i]);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seed")
            s.seed = static_cast<std::uint64_t>(number(i));
        else if (a == "--wrong")
            s.wrong = static_cast<int>(number(i));
        else if (a == "--limit")
            s.limit = number(i);
        else if (a == "--wall")
            s.wall = number(i);
        else if (a == "--trace")
            s.trace = true;
        else
            s.speeds.push_back(std::stod(a));
    }
    if (s.speeds.empty()) s.speeds = {3, 5, 8, 12};
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    try {
        settings = parseArguments(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "difficulty_bench: " << e.what() << '\n';
        return 2;
    }
    // The game's own binary, beside which a build tree keeps the scenes and resources.
    const std::filesystem::path executable = WORDHOLD_BINARY;
    std::printf("seed %llu, %d wrong letters per hundred, limit %.0f game s\n",
                static_cast<unsigned long long>(settings.seed), settings.wrong, settings.limit);
    std::printf("%6s %6s %10s %8s %8s %12s %6s %6s %8s  %s\n", "cps", "wave", "game_s", "frames", "wall_s",
                "game_s/wall", "hp", "gold", "score", "end");
    for (const double cps : settings.speeds) {
        Outcome o;
        try {
            o = play(settings, cps, executable);
        } catch (const std::exception& e) {
            std::cerr << "difficulty_bench: " << cps << " cps: " << e.what() << '\n';
            return 3;
        }
        const char* end = o.fell ? "castle fell" : o.cutShort ? "wall-clock limit" : "time limit";
        std::printf("%6.1f %6d %10.1f %8ld %8.2f %12.1f %6d %6d %8d  %s\n", cps, o.wave, o.gameSeconds, o.frames,
                    o.wallSeconds, o.gameSeconds / o.wallSeconds, o.hp, o.gold, o.score, end);
        std::fflush(stdout);
    }
    return 0;
}
