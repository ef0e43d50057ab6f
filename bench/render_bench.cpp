// The world's drawing cost per frame: 300 sprites and 40 world labels through the SDL backend (under
// SDL_VIDEODRIVER=offscreen, or x11 inside Xvfb), plus the same scene on the null backend. Counters:
// textRasterisations and heapAllocations per frame once the caches are warm (both should be 0), and the
// share of frames skipped because nothing changed.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "bench/support/allocation_counter.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/register_render.hpp"
#include "platform/render/render_stage.hpp"
#include "platform/render/sdl_render_backend.hpp"
#include "platform/render/sdl_renderer_setup.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_world.hpp"

namespace {

using namespace wh;

constexpr int SPRITES = 300;
constexpr int LABELS = 40;
constexpr float FRAME = 1.0f / 60.0f;

// SDL and a 1280x720 window for the whole run.
struct Display {
    SDL_Window* window = nullptr;
    SdlRendererSetup setup;
    Display() {
        if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("render bench", 0, 0, 1280, 720, 0);
        if (window) setup = createSdlRenderer(window, false);
    }
    ~Display() {
        if (setup.renderer) SDL_DestroyRenderer(setup.renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    static Display& get() {
        static Display display;
        return display;
    }
};

struct Scene {
    std::filesystem::path data;
    std::unique_ptr<World> world;
    Camera* camera = nullptr;

    explicit Scene(bool sdl) {
        data = std::filesystem::temp_directory_path() / ("wordhold-render-bench-" + std::to_string(::getpid()));
        WorldOptions options;
        options.sceneRoot = data;
        options.resourceRoots = {std::filesystem::path(WORDHOLD_SOURCE_DIR) / "resources"};
        options.dataDirectory = data;
        options.echoLog = false;
        world = std::make_unique<World>(std::move(options));
        registerRenderTypes(*world, !sdl);
        if (sdl) {
            const FontFiles fonts = findFontFiles(world->services().resources.get());
            world->stage<RenderStage>()->setBackend(std::make_unique<SdlRenderBackend>(
                Display::get().setup.renderer, SdlRenderOptions{fonts.regular, fonts.bold, {}, {}, {}}));
        }
        world->screen().set(1280, 720, 96);
        build();
    }
    ~Scene() {
        world.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }

    void build() {
        GameObject* cameraObject = world->createObject("Main Camera");
        camera = cameraObject->addComponent<Camera>();
        camera->orthographicSize = 5;
        static constexpr std::array ART = {"art/enemy_swordsman_body",
                                           "art/enemy_archer_body",
                                           "art/enemy_camel_body",
                                           "art/arrow",
                                           "art/cloud_1",
                                           "art/rock",
                                           "art/castle_archer",
                                           "art/star"};
        for (int i = 0; i < SPRITES; ++i) {
            GameObject* o = world->createObject("Sprite");
            const int row = i / 30;
            o->transform().setPosition(
                {-8.5f + 17.0f * static_cast<float>(i % 30) / 29, -4.5f + static_cast<float>(row), 0});
            // Mostly upright walkers, a third facing the other way, one in ten turned (arrows in flight).
            if (i % 10 == 0) o->transform().setLocalRotationZ(static_cast<float>(i * 7 % 40) - 20);
            auto* s = o->addComponent<SpriteRenderer>();
            s->sprite.path = ART[static_cast<std::size_t>(i) % ART.size()];
            s->sprite.data = world->asset<Sprite>(s->sprite.path);
            s->size = {0.6f + 0.1f * static_cast<float>(i % 7), 0};
            s->sortingOrder = i % 11;
            s->flipX = i % 3 == 0;
        }
        static constexpr std::array WORDS = {
            "+25", "Türkçe", "русский", "<b>castle</b>", "<color=#FFD700>+10</color>", "Straße", "ejército", "kalkan"};
        for (int i = 0; i < LABELS; ++i) {
            GameObject* o = world->createObject("Label");
            const int row = i / 8;
            o->transform().setPosition(
                {-8 + 16.0f * static_cast<float>(i % 8) / 7, -4 + 2.0f * static_cast<float>(row), 0});
            auto* t = o->addComponent<TextWorld>();
            t->text = WORDS[static_cast<std::size_t>(i) % WORDS.size()];
            t->characterSize = 0.4f + 0.05f * static_cast<float>(i % 4);
        }
    }
    const RenderStats& stats() const { return world->stage<RenderStage>()->stats(); }
};

void run(benchmark::State& state, bool sdl, bool moving) {
    if (sdl && !Display::get().setup.renderer) {
        state.SkipWithError("no SDL renderer: set SDL_VIDEODRIVER=offscreen or run under Xvfb");
        return;
    }
    Scene scene(sdl);
    // The camera's sway changes every draw, so each frame is drawn in full.
    float sway = 0.01f;
    auto frame = [&] {
        if (moving) scene.camera->transform().setPosition({sway = -sway, 0, -10});
        scene.world->tick(FRAME);
    };
    // Warm the caches: every sprite and label rasterised at the size it is drawn (the software renderer
    // waits for a size to hold for a few drawn frames).
    for (int i = 0; i < 10; ++i) {
        scene.camera->transform().setPosition({sway = -sway, 0, -10});
        scene.world->tick(FRAME);
    }
    const RenderStats start = scene.stats();
    const std::uint64_t allocations = bench::allocationCount();
    for (auto _ : state) frame();
    // Read before the counters below, whose own map allocates.
    const std::uint64_t allocated = bench::allocationCount() - allocations;
    const auto frames = static_cast<double>(state.iterations());
    const RenderStats end = scene.stats();
    state.counters["textRasterisations"] =
        static_cast<double>(end.textRasterisations - start.textRasterisations) / frames;
    state.counters["spriteRasterisations"] =
        static_cast<double>(end.spriteRasterisations - start.spriteRasterisations) / frames;
    state.counters["heapAllocations"] = static_cast<double>(allocated) / frames;
    state.counters["skipped"] = static_cast<double>(end.skippedFrames - start.skippedFrames) / frames;
    state.SetLabel(sdl ? Display::get().setup.name : "null backend");
}

void BM_RenderMovingSceneSdl(benchmark::State& state) { run(state, true, true); }
void BM_RenderStillSceneSdl(benchmark::State& state) { run(state, true, false); }
void BM_RenderMovingSceneNull(benchmark::State& state) { run(state, false, true); }

// The whole process's CPU: a GL driver that rasterises in software does it on threads of its own.
BENCHMARK(BM_RenderMovingSceneSdl)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_RenderStillSceneSdl)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_RenderMovingSceneNull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
