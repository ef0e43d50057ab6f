#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/replay.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::HasSubstr;

namespace {

// Frames as a run gives them: idle ones of a steady time, idle ones of odd times, and ones with input.
std::vector<ReplayFrame> mixedFrames() {
    ReplayFrame idle;
    idle.dt = 0.02f;
    ReplayFrame typed = idle;
    typed.text = "ж";
    ReplayFrame keyed = idle;
    keyed.keys = {KeyCode::Escape};
    keyed.pointers = {{PointerEvent::Phase::Press, {4.5f, 9.25f}, 1}};
    ReplayFrame odd = idle;
    odd.dt = 0.0171f;
    std::vector<ReplayFrame> frames = {idle, idle, typed, idle, keyed, keyed, odd, odd, idle, idle, idle};
    for (int i = 0; i < 50; ++i) frames.push_back(i % 7 == 0 ? typed : idle);
    return frames;
}

void play(InputRecorder& recorder, World& world, const std::vector<ReplayFrame>& frames) {
    for (const ReplayFrame& f : frames) {
        InputQueue pending;
        pending.addText(f.text);
        for (KeyCode k : f.keys) pending.addKey(k);
        for (const PointerEvent& p : f.pointers) pending.addPointer(p);
        float dt = f.dt;
        recorder.beforeFrame(world, dt, pending);
        EXPECT_EQ(dt, f.dt);  // the recorder never changes the frame
    }
}

}  // namespace

// The recorder keeps the file's lines rather than the frames: what it gives must be the very file that
// the frames themselves make.
TEST(InputRecorder, GivesTheSameFileAsTheFramesItSaw) {
    TestWorld world("core");
    ReplayHeader header;
    header.version = "1.0";
    header.seed = 7;
    header.files["data/settings.json"] = "{}";
    InputRecorder recorder(header);
    const std::vector<ReplayFrame> frames = mixedFrames();
    play(recorder, *world, frames);

    Replay expected{header, frames};
    const Screen& s = world->screen();
    expected.header.screen = {s.width(), s.height(), s.dpi()};
    expected.header.game = {{"mode", "endless"}};
    const std::optional<std::string> text = recorder.serialise(expected.header.game);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, serialiseReplay(expected));
    EXPECT_EQ(recorder.frameCount(), frames.size());
    // The frames' lines, all but the header's (the last, idle run is still open and counted when given).
    const std::size_t headerLine = text->find('\n') + 1;
    EXPECT_LE(recorder.recordedBytes(), text->size() - headerLine);
    EXPECT_GT(recorder.recordedBytes(), (text->size() - headerLine) / 2);
    EXPECT_EQ(parseReplay(*text, "r").frames.size(), frames.size());
    EXPECT_FALSE(recorder.stopped());
}

// A run longer than a replay may be stops recording, says so once, and gives no replay from then on,
// rather than a file the game would refuse or one that ends short of the game it is of.
TEST(InputRecorder, StopsOnceTheFileWouldBeLargerThanAReplayMayBe) {
    TestWorld world("core");
    ReplayHeader header;
    header.version = "1.0";
    InputRecorder unlimited(header);
    const std::vector<ReplayFrame> frames = mixedFrames();
    play(unlimited, *world, frames);
    const std::size_t whole = unlimited.serialise({})->size();

    InputRecorder recorder(header, whole / 2);
    const std::uint64_t before = world->log().written();
    play(recorder, *world, frames);
    play(recorder, *world, frames);
    EXPECT_TRUE(recorder.stopped());
    EXPECT_FALSE(recorder.serialise({}));
    EXPECT_LT(recorder.frameCount(), frames.size());
    const std::vector<std::string> lines = world->log().since(before);
    const auto said = std::count_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find("replay:") != std::string::npos; });
    EXPECT_EQ(said, 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back(), HasSubstr("no game keeps a replay"));

    // Just large enough: everything is kept.
    InputRecorder exact(header, whole);
    play(exact, *world, frames);
    EXPECT_FALSE(exact.stopped());
    ASSERT_TRUE(exact.serialise({}));
    EXPECT_EQ(exact.serialise({})->size(), whole);
}
