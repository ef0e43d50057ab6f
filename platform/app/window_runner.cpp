#include "platform/app/window_runner.hpp"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>

#include "platform/app/failure_policy.hpp"
#include "platform/app/replay_run.hpp"
#include "platform/app/script.hpp"
#include "platform/app/sdl_keys.hpp"
#include "platform/app/window_desktop.hpp"
#include "platform/core/world.hpp"
#include "platform/render/draw_trace.hpp"
#include "platform/render/render_stage.hpp"
#include "platform/render/sdl_render_backend.hpp"
#include "platform/render/sdl_renderer_setup.hpp"
#include "platform/services/errors.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/services/system_language.hpp"
#include "platform/services/url_opener.hpp"

#ifdef __EMSCRIPTEN__
#include "platform/web/browser_frames.hpp"
#include "platform/web/page_commands.hpp"
#endif

// SDL's X11 driver starts D-Bus for input methods and never shuts it down (a library must not), which a
// sanitizer build's leak check would report at every exit. Weak, so a program may bring its own list.
// The name is the sanitizer runtime's.
extern "C" __attribute__((weak)) const char*
__lsan_default_suppressions() {  // NOLINT(readability-identifier-naming,bugprone-reserved-identifier)
    return "leak:libdbus-1.so\n";
}

namespace wh {

namespace {

constexpr float SCREENSHOT_FRAME_TIME = 1.0f / 60.0f;
#ifdef __GLIBC__
constexpr int MMAP_THRESHOLD_BYTES = 128 * 1024;  // glibc's own starting value
#endif
constexpr int FALLBACK_REFRESH_RATE = 60;
constexpr float FALLBACK_DPI = 96;
// With working vsync a present already waited; only a present that came back this early (a driver that
// claims vsync and does not wait) is topped up with a sleep.
constexpr double VSYNC_SLACK_SECONDS = 0.002;

// SDL and its window, closed in the right order whatever way the run ends.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool initialised = false;
    ~SdlSession() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (initialised) SDL_Quit();
    }
};

// Rasterised art kept between runs, in the user's cache folder; a data folder given on the command line
// keeps it too, so that such a run (a test, a second profile) leaves nothing outside it. Not in a
// browser, whose files live in memory until the page saves them: there the art is rasterised again at
// every start.
std::filesystem::path artCacheFolder(const std::string& givenDataDirectory) {
#ifdef __EMSCRIPTEN__
    (void)givenDataDirectory;
    return {};
#else
    if (!givenDataDirectory.empty()) return std::filesystem::path(givenDataDirectory) / "cache" / "art";
    return defaultCacheDirectory() / "art";
#endif
}

int refreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return FALLBACK_REFRESH_RATE;
}

// The drawable area in pixels and its density; mouse positions come in window points, which differ from
// pixels on high-density displays.
class ScreenTracker {
  public:
    ScreenTracker(SDL_Window* window, SDL_Renderer* renderer, float dpiOverride)
        : window_(window), renderer_(renderer), dpiOverride_(dpiOverride) {}

    void update(World& world) {
        int pixelsW = 0, pixelsH = 0, pointsW = 0, pointsH = 0;
        SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
        SDL_GetWindowSize(window_, &pointsW, &pointsH);
        pointScale_ = {pointsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(pointsW) : 1.0f,
                       pointsH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(pointsH) : 1.0f};
        pixels_ = {static_cast<float>(pixelsW), static_cast<float>(pixelsH)};
        float dpi = dpiOverride_;
#ifdef __EMSCRIPTEN__
        if (dpi <= 0) dpi = browserScreenDpi();
#endif
        if (dpi <= 0) {
            float displayDpi = 0;
            if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window_)), &displayDpi, nullptr, nullptr) !=
                    0 ||
                displayDpi <= 0)
                displayDpi = FALLBACK_DPI;
            dpi = displayDpi * pointScale_.x;
        }
        world.screen().set(pixelsW, pixelsH, dpi);
    }
    Vec2 fromPoints(int x, int y) const {
        return {static_cast<float>(x) * pointScale_.x, static_cast<float>(y) * pointScale_.y};
    }
    Vec2 fromNormalised(float x, float y) const { return {x * pixels_.x, y * pixels_.y}; }

  private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    float dpiOverride_;
    Vec2 pointScale_{1, 1};
    Vec2 pixels_;
};

void takeEvents(World& world, ScreenTracker& screen, RenderBackend& backend, SDL_Window* window, const Application& app,
                SdlKeyTranslator& keys) {
    InputQueue& input = world.pendingInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN && handleFullscreenKey(window, e.key)) continue;
        if (keys.take(e, input)) continue;
        switch (e.type) {
            case SDL_QUIT:
                world.quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    screen.update(world);
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    backend.invalidate();
                handleWindowFocus(e.window, world, app);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                backend.invalidate();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A touch also arrives as a synthesised mouse click; the finger event below is the one kept.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                input.addPointer(
                    {e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::Press : PointerEvent::Phase::Release,
                     screen.fromPoints(e.button.x, e.button.y), 0});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
                input.addPointer({e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Press : PointerEvent::Phase::Release,
                                  screen.fromNormalised(e.tfinger.x, e.tfinger.y),
                                  1 + static_cast<int>(e.tfinger.fingerId & 0x3fffffff)});
                break;
            default:
                break;
        }
    }
}

// Sleeps out the rest of the frame: always after a frame that was not drawn (nothing waited for the
// display), and after a drawn one when presenting did not wait for the display.
class FramePacer {
  public:
    FramePacer(int refreshRate, bool vsync)
        : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())),
          frameSeconds_(1.0 / refreshRate),
          vsync_(vsync),
          last_(SDL_GetPerformanceCounter()),
          deadline_(now() + frameSeconds_) {}

    // Seconds since the last call.
    float lap() {
        const Uint64 t = SDL_GetPerformanceCounter();
        const double seconds = static_cast<double>(t - last_) / frequency_;
        last_ = t;
        return static_cast<float>(seconds);
    }
    void wait(bool presented) {
        const double remaining = deadline_ - now();
        const double slack = vsync_ && presented ? VSYNC_SLACK_SECONDS : 0;
        if (remaining > slack) SDL_Delay(static_cast<Uint32>(remaining * 1000));
        deadline_ += frameSeconds_;
        // After a stall, start counting afresh rather than racing to catch up.
        if (const double t = now(); deadline_ < t) deadline_ = t + frameSeconds_;
    }

  private:
    double now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_; }
    double frequency_;
    double frameSeconds_;
    bool vsync_;
    Uint64 last_;
    double deadline_;
};

int runWindowScript(const Application& app, const CommandLine& options, World& world, RenderStage& stage,
                    const std::function<void(World&)>& playFrame) {
    ScriptDriver driver;
    if (app.registerCommands) app.registerCommands(driver);
    // Only in a window: what the player would see now, as a PNG.
    driver.addCommand(
        "screenshot",
        [](const ScriptCommand& c) {
            if (c.args.size() != 1 || c.args[0].empty() || c.args[0].front() != '"')
                throw std::invalid_argument("usage: screenshot \"FILE\"");
        },
        [&stage, &playFrame](ScriptDriver::RunState& state, const ScriptCommand& c) {
            const std::string path = nlohmann::json::parse(c.args[0]).get<std::string>();
            stage.backend().invalidate();
            playFrame(state.world);
            if (!stage.backend().saveScreenshot(path)) throw CommandFailed("cannot save " + path);
        });
    // Only in a window: the draws of the frame the player sees now, for a bare program to make the same.
    driver.addCommand(
        "draw-trace",
        [](const ScriptCommand& c) {
            if (c.args.size() != 1 || c.args[0].empty() || c.args[0].front() != '"')
                throw std::invalid_argument("usage: draw-trace \"FILE\"");
        },
        [&stage, &playFrame](ScriptDriver::RunState& state, const ScriptCommand& c) {
            const std::string path = nlohmann::json::parse(c.args[0]).get<std::string>();
            stage.backend().invalidate();
            playFrame(state.world);
            const auto* recorded = dynamic_cast<const RecordingBackend*>(&stage.backend());
            std::ofstream out(path, std::ios::binary);
            if (!recorded || !out) throw CommandFailed("cannot write " + path);
            writeDrawTrace(recorded->lastFrame(), out);
            if (!out) throw CommandFailed("cannot write " + path);
        });
    driver.setFrameStep(playFrame);
    auto loaded = driver.load(options.script, std::cerr);
    if (!loaded) return 2;
    std::vector<ScriptCommand> commands = std::move(*loaded);
    if (!ScriptDriver::takeDeviceCommands(commands).empty())
        world.log().write("script: screen and system-language are given by the window here; ignored");
    runUntilBootHandsOver(world, playFrame);
    throwIfLoadFailed(world);
    return driver.run(world, commands, std::cout, std::cerr);
}

}  // namespace

int runWindowed(const Application& app, const CommandLine& given, const std::filesystem::path& executable) {
#ifdef __GLIBC__
    // Rasters and text textures are large blocks made and freed as screens change. By default glibc raises
    // its threshold for mapping blocks of their own each time one is freed, after which such blocks come
    // from the heap and their memory stays with the process; a fixed threshold hands it back at once.
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD_BYTES);
#endif
    // A replay plays in a window of the size it was recorded in, with the options it was recorded with.
    std::optional<ReplaySetup> replay;
    if (!prepareReplayOrSay(app, given, replay)) return 2;
    if (replay) {
        const auto& s = replay->replay.header.screen;
        if (s.width >= 64 && s.height >= 64) {
            replay->options.windowWidth = s.width;
            replay->options.windowHeight = s.height;
        }
    }
    const CommandLine& options = replay ? replay->options : given;
    // The game draws its own keyboard: no system IME window or on-screen keyboard over it. (The second
    // hint is understood by newer SDL releases and ignored by older ones.)
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
    SDL_SetHint("SDL_ENABLE_SCREEN_KEYBOARD", "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    SdlSession sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "wordhold: cannot start SDL: " << SDL_GetError() << '\n';
        return 3;
    }
    sdl.initialised = true;
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    sdl.window = SDL_CreateWindow(app.name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                                  options.windowHeight, flags);
    if (!sdl.window) {
        std::cerr << "wordhold: cannot open a window: " << SDL_GetError() << '\n';
        return 3;
    }
    const SdlRendererSetup setup = createSdlRenderer(sdl.window, true);
    sdl.renderer = setup.renderer;
    if (!sdl.renderer) {
        std::cerr << "wordhold: cannot draw in the window: " << setup.error << '\n';
        return 3;
    }

    const std::filesystem::path data =
        options.dataDirectory.empty() ? defaultDataDirectory() : std::filesystem::path(options.dataDirectory);
    const std::string language =
        options.systemLanguage.empty() ? systemLanguageFromEnvironment() : options.systemLanguage;
    // Declared after the session, so the world and the textures it holds go before the renderer.
    std::unique_ptr<World> world;
    try {
        world = createWorld(app, options, executable, data, language);
        const FontFiles fonts = findFontFiles(world->services().resources.get());
        World* w = world.get();
        auto backend = std::make_unique<SdlRenderBackend>(
            sdl.renderer, SdlRenderOptions{fonts.regular,
                                           fonts.bold,
                                           {},
                                           [w](std::string_view line) { w->log().write(line); },
                                           artCacheFolder(options.dataDirectory)});
        world->stage<RenderStage>()->setBackend(std::move(backend));
        world->services().urlOpener = std::make_unique<SdlUrlOpener>(world->log());
        checkRequiredFiles(*world, app);
    } catch (const ResourceError& e) {
        return endForDamagedFile(e.what(), true);
    } catch (const std::exception& e) {
        std::cerr << "wordhold: " << e.what() << '\n';
        return 3;
    }
    setWindowIcon(sdl.window, *world->services().resources, app.windowIcon, world->log());
    world->log().write("renderer: " + setup.name + (setup.vsync ? ", vsync" : ", frames paced by sleeping"));
    RenderStage& stage = *world->stage<RenderStage>();

    ScreenTracker screen(sdl.window, sdl.renderer, options.dpi);
    screen.update(*world);
    SDL_StartTextInput();
    if (replay) startReplay(*world, *replay, app.onBackground);
    try {
        if (!boot(*world)) throwIfLoadFailed(*world);
    } catch (const ResourceError& e) {
        return endForDamagedFile(e.what(), true);
    }

    const bool screenshot = !options.screenshot.empty();
    FramePacer pacer(refreshRate(sdl.window), setup.vsync);
    SdlKeyTranslator keys;
    auto playFrame = [&](World& w) {
        takeEvents(w, screen, stage.backend(), sdl.window, app, keys);
        const float dt = pacer.lap();
        const std::uint64_t drawnBefore = stage.stats().frames;
        w.tick(dt);
        pacer.wait(stage.stats().frames != drawnBefore);
    };
    // --record: the run so far, whichever way it ends.
    auto keepRecording = [&](int code) {
        if (options.record.empty()) return code;
        if (const auto error = writeRecording(*world, options.record)) {
            std::cerr << "wordhold: cannot keep the recording in " << options.record << ": " << *error << '\n';
            return code != 0 ? code : 3;
        }
        return code;
    };
    if (!options.script.empty()) {
        // A script in a window: its frames are the window's own, paced and with real input, so a test can
        // drive the game with real mouse and key events while the script reports what the game did.
        int code = 0;
        try {
            code = runWindowScript(app, options, *world, stage, playFrame);
        } catch (const ResourceError& e) {
            return endForDamagedFile(e.what(), true);
        }
        if (code != 0 || world->quitRequested() || !options.keepOpen) return keepRecording(code);
    }
#ifdef __EMSCRIPTEN__
    if (!screenshot) {
        openPageCommands(*world, app);
        // The browser calls the frame from its own stack: the frame keeps what it needs by value or on
        // the heap, never a reference into this function's locals.
        runBrowserFrames(
            [w = world.release(), s = &stage, window = sdl.window, a = app, screen, pacer, keys]() mutable {
                takeEvents(*w, screen, s->backend(), window, a, keys);
                w->tick(pacer.lap());
                throwIfLoadFailed(*w);
                if (s->stats().frames > 0) showGameInPage();
                // A page has nothing to quit to: the menu's Escape leaves the game where it is.
                return true;
            });
    }
#endif
    try {
        for (int frame = 1; !world->quitRequested(); ++frame) {
            takeEvents(*world, screen, stage.backend(), sdl.window, app, keys);
            const float dt = pacer.lap();
            const std::uint64_t drawnBefore = stage.stats().frames;
            // A screenshot is of the game as it stands after N frames of 1/60 s, however fast they ran.
            world->tick(screenshot ? SCREENSHOT_FRAME_TIME : dt);
            throwIfLoadFailed(*world);
            if (screenshot && frame >= options.frames) break;
            if (!screenshot) pacer.wait(stage.stats().frames != drawnBefore);
        }
    } catch (const ResourceError& e) {
        return endForDamagedFile(e.what(), true);
    } catch (const std::exception& e) {
        std::cerr << "wordhold: " << e.what() << '\n';
        return 3;
    }
    if (screenshot && !stage.backend().saveScreenshot(options.screenshot)) {
        std::cerr << "wordhold: cannot save the screenshot " << options.screenshot << '\n';
        return 3;
    }
    return keepRecording(0);
}

}  // namespace wh
