/*
 * Checks how audio sources start, overlap, mute and stop their sounds, and how clips are loaded.
 * The tests on the Audio fixture use a silent backend that records each play and keeps voices with
 * their elapsed time, so frames() alone decides when a sound ends. The AudioDevice tests register
 * audio with real output instead, steering SDL through an environment variable that must be set
 * before registration. The last test drives the silent backend directly to see how much of its
 * history it keeps.
 */
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_stage.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/audio/register_audio.hpp"
#include "platform/audio/sdl_mixer_backend.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::HasSubstr;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist, which differs from an empty value:
        // it is removed again and not set to "".
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The backend pointer is borrowed from the world's audio stage and is valid only as long as the
// world is.
struct Audio : ::testing::Test {
    TestWorld world{"audio"};
    NullAudioBackend* backend = nullptr;

    void SetUp() override {
        registerAudioTypes(*world, true);
        backend = dynamic_cast<NullAudioBackend*>(&world->stage<AudioStage>()->backend());
        // The cast gives null if the stage holds another backend. A fatal failure in SetUp keeps
        // the test body from running, so the tests can use the pointer unchecked.
        ASSERT_NE(backend, nullptr);
    }
    // Each call creates a new object, so keep the reference when one source is needed twice.
    AudioSource& source(const char* name) { return *world->createObject(name)->addComponent<AudioSource>(); }
    Asset<AudioClip> clip(const std::string& path) { return {path, world->asset<AudioClip>(path)}; }
    int voicesOf(const std::string& source, bool oneShot) const {
        int n = 0;
        // The bool result counts as 0 or 1, so this adds up the voices that match both the
        // source's name and the one-shot flag.
        for (const auto& v : backend->voices()) n += v.source == source && v.oneShot == oneShot;
        return n;
    }
};

struct ClipCase {
    const char* path;
    double length;
    bool streamed;
};

// GoogleTest finds this overload by argument type and prints the path in its messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.path; }

// A test name from a resource path: letters and digits kept, anything else (a slash, a byte of a non-ASCII
// letter) an underscore, so that "sounds/çan" names a case as readably as "sounds/blip".
std::string testName(std::string_view path) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char may
    // have for bytes above 127. The ç takes two bytes in UTF-8, so "sounds/çan" becomes
    // "sounds___an": one underscore for the slash and two for the letter.
    for (const char c : path) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class ClipLengths : public Audio, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipLengths, AreReadFromTheHeadersAndMusicIsStreamed) {
    const auto loaded = world->asset<AudioClip>(GetParam().path);
    EXPECT_NEAR(loaded->length, GetParam().length, 1e-3);
    EXPECT_EQ(loaded->streamed, GetParam().streamed);
    // Loading yields the length without decoding any samples, for short sounds as well as for
    // streamed music.
    EXPECT_EQ(loaded->decoded, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipLengths,
                         ::testing::Values(ClipCase{"sounds/blip", 0.25, false}, ClipCase{"sounds/çan", 0.5, false},
                                           ClipCase{"sounds/chord", 0.75, false}, ClipCase{"music/theme", 1.5, true}),
                         [](const auto& info) { return testName(info.param.path); });

struct BrokenClip {
    const char* path;
    const char* expected;
};

void PrintTo(const BrokenClip& c, std::ostream* os) { *os << c.path; }

class BrokenClips : public Audio, public ::testing::WithParamInterface<BrokenClip> {};

// A path that names no sound is a fault of the scene and fails its load; a file that is there but does not
// decode is damage the game goes on without: the clip is silent and the log names the file once.
TEST_P(BrokenClips, AMissingOneFailsTheLoadAndADamagedOneIsSilentNamingTheFile) {
    // This flag decides which way out is right: the missing path must reach the catch block, and
    // the damaged files must return a clip. Each branch checks the flag first, so a case that
    // takes the wrong one fails.
    const bool missing = std::string_view(GetParam().path) == "sounds/missing";
    const std::uint64_t logged = world->log().written();
    try {
        const auto loaded = world->asset<AudioClip>(GetParam().path);
        EXPECT_FALSE(missing) << "loaded " << GetParam().path;
        EXPECT_EQ(loaded->length, 0.0f);
        const auto lines = world->log().since(logged);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], HasSubstr(GetParam().expected));
        EXPECT_THAT(lines[0], HasSubstr("silent"));
    } catch (const std::exception& e) {
        EXPECT_TRUE(missing) << e.what();
        EXPECT_THAT(e.what(), HasSubstr(GetParam().expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenClips,
                         ::testing::Values(BrokenClip{"sounds/missing", "sounds/missing: no sound file"},
                                           BrokenClip{"sounds/truncated", "truncated.wav: truncated WAV"},
                                           BrokenClip{"sounds/not_audio", "not_audio.ogg: not an Ogg"}),
                         [](const auto& info) { return testName(info.param.path); });

// The load reports its failure through lastLoadError() and does not throw, so the message has to
// lead from the scene file to the clip.
TEST_F(Audio, SceneWithAMissingClipFailsWithThePath) {
    world->loadSceneNow("BadClip");
    EXPECT_THAT(world->lastLoadError(), HasSubstr("BadClip.json"));
    EXPECT_THAT(world->lastLoadError(), HasSubstr("missing audio clip 'sounds/missing'"));
}

TEST_F(Audio, OneShotsOverlapWhilePlayRestartsTheSourcesOwnClip) {
    AudioSource& s = source("Archer");
    s.setClip(clip("sounds/çan"));
    s.playOneShot(clip("sounds/blip"));
    s.playOneShot(clip("sounds/blip"));
    EXPECT_EQ(voicesOf("Archer", true), 2);
    EXPECT_FALSE(s.isPlaying()) << "one-shots are not the source's own clip";

    s.play();
    // These 0.2 s leave the 0.5 s clip still running, so the second play() meets a live voice. It
    // must replace that voice, leaving one, and begin again at 0.
    world.frames(2, 0.1f);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    ASSERT_EQ(voicesOf("Archer", false), 1);
    for (const auto& v : backend->voices())
        if (!v.oneShot) {
            EXPECT_EQ(v.elapsed, 0) << "play() starts the clip over";
        }
    EXPECT_EQ(backend->playCount("sounds/blip"), 2);
    // The count is of calls to play, not of voices, so the restart adds a second one.
    EXPECT_EQ(backend->playCount("sounds/çan"), 2);
    EXPECT_EQ(backend->played().front().source, "Archer");
    EXPECT_TRUE(backend->played().front().oneShot);
}

TEST_F(Audio, IsPlayingEndsWhenTheClipWouldHaveEvenWhilePaused) {
    // With scaled time at a standstill, the clip can only end if voices follow unscaled time. The
    // 0.25 s sound is still playing after 0.2 s and over after 0.3 s, while the looping one goes
    // on beyond a second.
    world->time().setTimeScale(0);
    AudioSource& once = source("Once");
    AudioSource& looped = source("Looped");
    looped.loop = true;
    for (AudioSource* s : {&once, &looped}) {
        s->setClip(clip("sounds/blip"));  // 0.25 s
        s->play();
    }
    world.frames(2, 0.1f);
    EXPECT_TRUE(once.isPlaying());
    world.frames(1, 0.1f);
    EXPECT_FALSE(once.isPlaying());
    world.frames(10, 0.1f);
    EXPECT_TRUE(looped.isPlaying());
}

// Both sources use the same streamed clip, and there is one music stream for all sources: the
// later play() takes it over, and the earlier source must notice that it no longer plays.
TEST_F(Audio, ANewMusicStreamCutsOffTheOld) {
    AudioSource& menu = source("Menu");
    AudioSource& battle = source("Battle");
    menu.setClip(clip("music/theme"));
    battle.setClip(clip("music/theme"));
    menu.play();
    battle.play();
    EXPECT_FALSE(menu.isPlaying());
    EXPECT_TRUE(battle.isPlaying());
}

// The clip is 0.1 s in when muted, 0.3 s when unmuted and 0.5 s, its full length, after the last
// two frames. Had muting paused it or unmuting restarted it, it would still be playing then.
TEST_F(Audio, MutedSourceKeepsPlayingSilentlyAndUnmutesWhereItIs) {
    AudioSource& s = source("Castle");
    s.volume = 0.5f;
    s.setClip(clip("sounds/çan"));  // 0.5 s
    s.play();
    s.playOneShot(clip("sounds/chord"));
    world.frames(1, 0.1f);
    s.setMute(true);
    world.frames(2, 0.1f);
    EXPECT_TRUE(s.isPlaying());
    ASSERT_EQ(backend->voices().size(), 2u);
    for (const auto& v : backend->voices()) EXPECT_EQ(v.volume, 0) << v.clip;

    s.setMute(false);
    // The source's own clip was started first, so it is the front voice, and it gets back the
    // source's volume of 0.5.
    EXPECT_EQ(backend->voices().front().volume, 0.5f);
    world.frames(2, 0.1f);
    EXPECT_FALSE(s.isPlaying()) << "unmuting must not start the clip over";
}

TEST_F(Audio, DeactivatingOrDestroyingASourceStopsItsSounds) {
    AudioSource& hidden = source("Hidden");
    AudioSource& doomed = source("Doomed");
    for (AudioSource* s : {&hidden, &doomed}) {
        // Looping keeps the clip from ending by itself, and the 0.75 s one-shot outlasts the
        // single frame below, so an empty voice list can only come from the sources being stopped.
        s->loop = true;
        s->setClip(clip("sounds/blip"));
        s->play();
        s->playOneShot(clip("sounds/chord"));
    }
    hidden.gameObject().setActive(false);
    world->destroy(&doomed.gameObject());
    world.frames(1);
    // After the destroy only `hidden` is asked for its state, since the reference to the destroyed
    // source may no longer be valid.
    EXPECT_TRUE(backend->voices().empty());
    EXPECT_FALSE(hidden.isPlaying());
}

TEST_F(Audio, SceneSourcePlaysOnAwakeAndShowsItsStateInDumps) {
    world->loadSceneNow("Camp");
    ASSERT_EQ(world->lastLoadError(), "");
    // Just one play after the load: the horn starts by itself, while the drum stays silent until
    // its object is activated below.
    ASSERT_EQ(backend->played().size(), 1u);
    EXPECT_EQ(backend->played()[0].clip, "sounds/çan");
    EXPECT_EQ(backend->played()[0].source, "Castle/Horn");

    auto* horn = world->findExact("Castle/Horn")->getComponent<AudioSource>();
    Json dump;
    FieldContext context{&*world, {}};
    Fields writer = Fields::writer(dump, context);
    horn->describe(writer);
    EXPECT_EQ(dump, Json::parse(R"({"clip": "sounds/çan", "mute": false, "loop": false, "playOnAwake": true,
                                    "volume": 0.5, "isPlaying": true})"));
    const Json written = {{"isPlaying", false}};
    Fields reader = Fields::reader(written, context);
    horn->describe(reader);
    // A key that describe() does not read stays in this list, which is how an attempt to write a
    // read-only field shows up.
    EXPECT_EQ(reader.untouchedKeys(), std::vector<std::string>{"isPlaying"}) << "isPlaying is read-only";

    world->findExact("Drum")->setActive(true);
    EXPECT_EQ(backend->playCount("sounds/blip"), 1);
}

TEST(AudioDevice, MissingDeviceFallsBackToSilenceWithOneLogLine) {
    // Declared before the world, so the variable is set before audio is registered and put back
    // only after the world is gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "nosuchdriver");
    TestWorld world{"audio"};
    const auto before = world->log().written();
    registerAudioTypes(*world, false);
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(&world->stage<AudioStage>()->backend()), nullptr);
    ASSERT_EQ(world->log().written(), before + 1);
    EXPECT_THAT(world->log().since(before).front(), HasSubstr("no sound device"));
}

TEST(AudioDevice, MixerPlaysMutesAndStopsOnTheDummyDevice) {
    // SDL's dummy driver opens without sound hardware, so the real mixer code runs on machines
    // that have none.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TestWorld world{"audio"};
    registerAudioTypes(*world, false);
    ASSERT_NE(dynamic_cast<SdlMixerBackend*>(&world->stage<AudioStage>()->backend()), nullptr);
    // Looping, so nothing can run out while the test looks.
    for (const char* path : {"sounds/blip", "sounds/çan", "music/theme"}) {
        AudioSource& s = *world->createObject("Speaker")->addComponent<AudioSource>();
        s.loop = true;
        s.setClip({path, world->asset<AudioClip>(path)});
        s.play();
        EXPECT_TRUE(s.isPlaying()) << path;
        s.setMute(true);
        // Muting must not look like stopping. For music the mixer's stream is paused, as checked
        // below, yet the source still reports that it is playing.
        EXPECT_TRUE(s.isPlaying()) << path;
        if (std::string_view(path).starts_with("music/")) {
            EXPECT_EQ(Mix_PausedMusic(), 1) << "muted music is not decoded";
            s.setMute(false);
            EXPECT_EQ(Mix_PausedMusic(), 0);
            EXPECT_TRUE(s.isPlaying()) << path;
        }
        s.stop();
        EXPECT_FALSE(s.isPlaying()) << path;
    }
}

}  // namespace

// Hours without a sound device play on the silent backend: it keeps the latest plays, not all of them.
TEST(SilentAudio, KeepsOnlyTheLatestPlays) {
    NullAudioBackend backend;
    // Well over twice the limit, so old plays must have been dropped by the end, whether one at a
    // time or in batches. The size checks below allow both: at least KEPT_PLAYS entries, but fewer
    // than twice as many.
    const std::size_t total = 3 * NullAudioBackend::KEPT_PLAYS + 17;
    for (std::size_t i = 0; i < total; ++i) {
        AudioClip clip;
        clip.path = "sounds/" + std::to_string(i);
        VoiceRequest request;
        request.source = "Source";
        request.oneShot = true;
        backend.play(clip, request);
        backend.advance(1.0f);  // each is over at once: the voices do not pile up either
    }
    ASSERT_GE(backend.played().size(), NullAudioBackend::KEPT_PLAYS);
    EXPECT_LT(backend.played().size(), 2 * NullAudioBackend::KEPT_PLAYS);
    EXPECT_TRUE(backend.voices().empty());
    // The latest, oldest first and none missing.
    const std::size_t first = total - backend.played().size();
    // Entry i must be play number first + i. With 317 plays and 150 kept, for example, first is
    // 167 and the entries run from 167 to 316.
    for (std::size_t i = 0; i < backend.played().size(); ++i)
        ASSERT_EQ(backend.played()[i].clip, "sounds/" + std::to_string(first + i)) << i;
    EXPECT_EQ(backend.playCount("sounds/" + std::to_string(total - 1)), 1);
    // playCount() looks only at the kept plays, so a clip whose play was dropped counts as 0
    // although it was played once.
    EXPECT_EQ(backend.playCount("sounds/0"), 0);
}
