/*
 * Feeds raw bytes to the game's loaders, one function per loader, each returning 0 both when the
 * input is accepted and when it is refused with the loader's own error. The costly pieces are
 * built on first use and kept until exit: the scratch folder, the world over it and the language
 * folder. Each reaches the one it needs through an accessor, so they are built in that order and
 * destroyed in reverse, and the scratch files go last. Inputs of a process share them, so a target
 * that changes a file has to put it back or start afresh.
 */
#include "fuzz/targets.hpp"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "game/app/typist_bot.hpp"
#include "game/duel/word_bank.hpp"
#include "game/localisation/parser.hpp"
#include "game/wordhold_application.hpp"
#include "platform/animation/animator_controller.hpp"
#include "platform/app/platform_types.hpp"
#include "platform/app/script.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/core/world.hpp"
#include "platform/services/data_files.hpp"
#include "platform/services/errors.hpp"
#include "platform/services/game_service.hpp"
#include "platform/services/settings_store.hpp"

namespace wh::fuzz {

namespace {

namespace fs = std::filesystem;

// A view, not a copy: valid only during the fuzzer's call, and it may hold zero bytes.
std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Binary mode keeps the input byte for byte. The unnamed stream closes at the end of its
// statement, so a loader can open the file straight after.
void writeFile(const fs::path& file, std::string_view content) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
}

// A scratch folder for the whole run of a fuzzer, removed at exit.
struct Scratch {
    fs::path path;
    Scratch() {
        // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds
        // the real folder name.
        std::string pattern = (fs::temp_directory_path() / "wordhold-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

// The game's own world over the shipped scenes, built once per process: what a loader can reach from a
// file (templates, art, sounds, animations) is the shipped game's.
World& gameWorld() {
    static const std::unique_ptr<World> WORLD = [] {
        WorldOptions options;
        options.sceneRoot = fs::path(WORDHOLD_SOURCE_DIR) / "scenes";
        // The scratch root is where the FUZZ language folder is created later, beside the shipped
        // languages.
        options.resourceRoots = {scratch().path / "resources", fs::path(WORDHOLD_SOURCE_DIR) / "resources"};
        options.dataDirectory = scratch().path / "data";
        options.echoLog = false;
        auto w = std::make_unique<World>(std::move(options));
        registerPlatformTypes(*w, true);
        registerGameTypes(*w);
        return w;
    }();
    return *WORLD;
}

// A language folder "FUZZ" of good files, one of which each input replaces; read by the real catalogue.
struct LanguageFolder {
    Parser* parser = nullptr;
    fs::path folder;
    LanguageFolder() {
        folder = scratch().path / "resources" / "FUZZ";
        fs::create_directories(folder);
        const fs::path english = fs::path(WORDHOLD_SOURCE_DIR) / "resources" / "ENG";
        fs::copy_file(english / "ENG.xml", folder / "FUZZ.xml", fs::copy_options::overwrite_existing);
        for (int n = 3; n <= 9; ++n)
            fs::copy_file(english / ("ENG_" + std::to_string(n) + ".txt"),
                          folder / ("FUZZ_" + std::to_string(n) + ".txt"), fs::copy_options::overwrite_existing);
        GameObject* o = gameWorld().createObject("Catalogue");
        parser = o->addComponent<Parser>();
        o->addComponent<WordBank>();
        parser->languageDirs[0] = "FUZZ";
    }
    // Swaps one file for the input while the others stay good. For "FUZZ_5.txt" the good copy
    // waits in "FUZZ_5.txt.good" during the load.
    void load(const std::string& file, std::string_view content) {
        const fs::path target = folder / file;
        const fs::path keep = folder / (file + ".good");
        fs::copy_file(target, keep, fs::copy_options::overwrite_existing);
        writeFile(target, content);
        try {
            parser->setLanguage(wh::Language::ENGLISH);
        } catch (const ResourceError&) {
        }
        // Also runs after a refused input; it puts the good file back and uses up the copy, so the
        // next input meets a full good set.
        fs::rename(keep, target);
    }
};

LanguageFolder& language() {
    static LanguageFolder l;
    return l;
}

}  // namespace

int wordList(const std::uint8_t* data, std::size_t size) {
    language().load("FUZZ_5.txt", bytes(data, size));
    return 0;
}

int uiStrings(const std::uint8_t* data, std::size_t size) {
    language().load("FUZZ.xml", bytes(data, size));
    return 0;
}

int scene(const std::uint8_t* data, std::size_t size) {
    World& world = gameWorld();
    try {
        const Json file = parseJsonData(bytes(data, size), "fuzz.json");
        SceneBuilder builder(world, "fuzz.json");
        // A scene file holds objects; anything else is taken as a template's root object.
        if (file.is_object() && file.contains("objects") && file["objects"].is_array()) {
            for (const Json& entry : file["objects"]) builder.build(entry, nullptr, false);
        } else {
            // Reached as well by {"objects": 5} or a bare list, whose shape the builder then has
            // to judge.
            builder.build(file, nullptr, true);
        }
        // Runs once, after the whole file is built; a refusal in a build skips it.
        builder.readFields();
    } catch (const ResourceError&) {
    }
    return 0;
}

int animation(const std::uint8_t* data, std::size_t size) {
    try {
        parseAnimatorController(std::string(bytes(data, size)), "fuzz.json", "animations/fuzz");
    } catch (const ResourceError&) {
    }
    return 0;
}

// The settings and the achievements: each input is both files; a damaged one is set aside, which the
// next input must not trip over.
int savedFiles(const std::uint8_t* data, std::size_t size) {
    // No catch in this target: the stores must cope with damaged files themselves, and whatever
    // they throw reaches the fuzzer.
    const fs::path dir = scratch().path / "saved";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    writeFile(dir / "settings.json", bytes(data, size));
    writeFile(dir / "achievements.json", bytes(data, size));
    Log log;
    log.setEcho(false);
    {
        // The inner scopes destroy the settings store before the achievements are opened, and both
        // before the log they were given.
        SettingsStore settings(dir / "settings.json", log);
        settings.setInt("Highscore", settings.getInt("Highscore") + 1);
    }
    {
        LocalGameService service(dir / "achievements.json", {"WORDHOLD_ABOVE_1000", "WORDHOLD_LAST_DEFENSE"}, true,
                                 log);
        service.reportProgress("WORDHOLD_LAST_DEFENSE", 100, nullptr);
        service.pump();
    }
    return 0;
}

int script(const std::uint8_t* data, std::size_t size) {
    // A new driver for each input, so nothing carries over. The script is parsed but not run; the
    // bot command is registered so that scripts can name it.
    ScriptDriver driver;
    registerTypistBot(driver);
    try {
        driver.parse(bytes(data, size));
    } catch (const ScriptError&) {
    }
    return 0;
}

}  // namespace wh::fuzz
