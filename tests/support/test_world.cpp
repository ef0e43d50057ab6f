/*
 * Builds the World that a test runs in: options the caller left empty are filled from the fixture
 * folder and from a scratch directory, which is deleted with the test.
 */
#include "support/test_world.hpp"

#include <stdexcept>

namespace wh::test {

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wordhold-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // A directory without owner permissions could not be listed or emptied, so they are added
    // first; errors are dropped because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path fixturePath(const std::string& name) {
    return std::filesystem::path(WORDHOLD_FIXTURES_DIR) / name;
}
std::filesystem::path sourcePath(const std::string& relative) {
    return std::filesystem::path(WORDHOLD_SOURCE_DIR) / relative;
}

TestWorld::TestWorld(const std::string& fixture, WorldOptions extra) {
    WorldOptions options = std::move(extra);
    if (options.sceneRoot.empty()) options.sceneRoot = fixturePath(fixture);
    if (options.resourceRoots.empty()) options.resourceRoots = {fixturePath(fixture) / "resources"};
    // The data member is declared before world, so its directory already exists here and outlives
    // the World.
    if (options.dataDirectory.empty()) options.dataDirectory = data.path();
    options.echoLog = false;
    world = std::make_unique<World>(std::move(options));
}

}  // namespace wh::test
