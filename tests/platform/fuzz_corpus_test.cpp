// The fuzzers' seeds (the shipped files they start from) and every input that once crashed one, replayed
// through the same entries in the ordinary build, so a fixed crash stays fixed without clang or libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fuzz/seed_corpus.hpp"
#include "fuzz/targets.hpp"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class FuzzCorpus : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FuzzCorpus, SeedsAndRegressionsRunThroughTheLoaderWithoutACrash) {
    const wh::fuzz::NamedTarget& target = wh::fuzz::TARGETS[GetParam()];
    const std::vector<fs::path> inputs = wh::fuzz::seedFiles(WORDHOLD_SOURCE_DIR, target.name);
    ASSERT_FALSE(inputs.empty()) << "no seeds for " << target.name;
    std::size_t regressions = 0;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        const std::string content = readFile(input);
        EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), 0);
        if (input.string().find("/regressions/") != std::string::npos) ++regressions;
    }
    RecordProperty("regressions", static_cast<int>(regressions));
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::Range<std::size_t>(0, std::size(wh::fuzz::TARGETS)),
                         [](const auto& info) { return std::string(wh::fuzz::TARGETS[info.param].name); });

}  // namespace
