// One frame of the core loop with 500 objects of three do-nothing components, and the heap allocations
// a steady-state frame makes (there should be none).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/allocation_counter.hpp"
#include "platform/core/world.hpp"

namespace {

// Overrides both callbacks with a bare increment, so the time measured is almost wholly the loop's
// own dispatch.
struct Idle : wh::Component {
    int ticks = 0;
    void update() override { ++ticks; }
    void fixedUpdate() override { ++ticks; }
};
// Separate types with inherited bodies, so each can be registered under its own name and number.
struct IdleB : Idle {};
struct IdleC : Idle {};

std::unique_ptr<wh::World> makeWorld(const std::filesystem::path& data) {
    wh::WorldOptions options;
    options.sceneRoot = std::filesystem::path(WORDHOLD_SOURCE_DIR) / "tests/fixtures/core";
    options.dataDirectory = data;
    options.echoLog = false;
    auto world = std::make_unique<wh::World>(std::move(options));
    world->registry().add<Idle>("Idle");
    world->registry().add<IdleB>("IdleB", 5);
    world->registry().add<IdleC>("IdleC", -5);
    for (int i = 0; i < 500; ++i) {
        wh::GameObject* o = world->createObject("object");
        o->addComponent<Idle>();
        o->addComponent<IdleB>();
        o->addComponent<IdleC>();
    }
    // Has to stay ahead of the caller's first allocation count, or start-up allocations would be
    // charged to the measured frames.
    for (int i = 0; i < 10; ++i) world->tick(1.0f / 60.0f);  // everything started, buffers grown
    return world;
}

void BM_CoreFrame500Objects(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "wordhold-bench-core";
    std::filesystem::create_directories(data);
    auto world = makeWorld(data);
    long framesRun = 0;
    // Read after makeWorld, so building the 500 objects and their 1500 components is left out.
    const std::uint64_t before = wh::bench::allocationCount();
    for (auto _ : state) {
        world->tick(1.0f / 60.0f);
        ++framesRun;
    }
    // Averaged over the frames run: 50 allocations in 1000 frames would show as 0.05.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(wh::bench::allocationCount() - before) / static_cast<double>(framesRun));
    // The world goes first, since it was given this directory as its data directory.
    world.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_CoreFrame500Objects)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
