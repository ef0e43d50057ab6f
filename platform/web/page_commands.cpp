/*
 * Answers text commands from the page's script on the running game. One session ties the world to
 * a script driver, and openPageCommands has to fill it before commands can work. The exported
 * function parses and runs the text, then packs the exit code and both output streams into one
 * JSON string that the session keeps.
 */
#include "platform/web/page_commands.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "platform/app/application.hpp"
#include "platform/app/script.hpp"
#include "platform/core/frame_stage.hpp"
#include "platform/core/world.hpp"

namespace wh {

namespace {

struct PageSession {
    // Borrowed, not owned: the world has to outlive the commands that the page can send.
    World* world = nullptr;
    std::unique_ptr<ScriptDriver> driver;
    std::string reply;  // kept until the next command, for the page to read
};

// Created on first use, so a command that comes before openPageCommands finds a session with a
// null world.
PageSession& session() {
    static PageSession s;
    return s;
}

void addLocate(ScriptDriver& driver) {
    driver.addCommand(
        "locate",
        [](const ScriptCommand& c) {
            if (c.args.size() != 1) throw std::invalid_argument("usage: locate PATH");
        },
        [](ScriptDriver::RunState& s, const ScriptCommand& c) {
            GameObject* target = ScriptDriver::resolvePath(s.world, c.args[0]);
            if (!target) throw CommandFailed("no object at " + c.args[0]);
            std::optional<Vec2> point;
            // The first stage that can place the object gives the answer.
            for (FrameStage* stage : s.world.stagesView()) {
                point = stage->screenPointOf(s.world, *target);
                if (point) break;
            }
            if (!point) throw CommandFailed(c.args[0] + " is not a UI element on a canvas");
            // The canvas fills the page from its top left corner at the device's pixel ratio.
            const double ratio = emscripten_get_device_pixel_ratio();
            // From device pixels to CSS pixels: at a ratio of 2, x 300 is reported as 150.
            s.out << nlohmann::json{{"x", point->x / ratio}, {"y", point->y / ratio}, {"pixelRatio", ratio}}.dump()
                  << '\n';
        });
}

}  // namespace

void openPageCommands(World& world, const Application& app) {
    PageSession& s = session();
    s.world = &world;
    s.driver = std::make_unique<ScriptDriver>();
    if (app.registerCommands) app.registerCommands(*s.driver);
    addLocate(*s.driver);
}

}  // namespace wh

extern "C" EMSCRIPTEN_KEEPALIVE const char* wordhold_page_command(const char* text) {
    wh::PageSession& s = wh::session();
    std::ostringstream out, err;
    // Stays 3 when there is no world; otherwise the run's own code replaces it, or 2 for a script
    // error.
    int code = 3;
    if (!s.world) {
        err << "the game has not started\n";
    } else {
        try {
            const std::vector<wh::ScriptCommand> commands = s.driver->parse(text ? text : "");
            code = s.driver->run(*s.world, commands, out, err);
        } catch (const wh::ScriptError& e) {
            code = 2;
            err << e.what() << '\n';
        }
    }
    // Output that is not valid UTF-8 would make dump throw by default; with this handler the bad
    // bytes become replacement characters.
    s.reply = nlohmann::json{{"code", code}, {"out", out.str()}, {"err", err.str()}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    return s.reply.c_str();
}
