#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/world.hpp"

namespace wh::test {

// A scratch directory removed when the test ends.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::filesystem::path fixturePath(const std::string& name);
std::filesystem::path sourcePath(const std::string& relative);

// A world over a fixture scene folder (tests/fixtures/NAME), with a fresh data directory and the log kept
// quiet on stderr.
struct TestWorld {
    explicit TestWorld(const std::string& fixture, WorldOptions extra = {});
    World& operator*() { return *world; }
    World* operator->() const { return world.get(); }
    void frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) world->tick(dt);
    }

    ScratchDirectory data;
    std::unique_ptr<World> world;
};

}  // namespace wh::test
