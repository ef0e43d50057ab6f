#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.hpp"

namespace wh {

// One frame of a run as it arrived: the frame time the runner measured and the input the devices (or a
// script's typist) delivered, plus the screen when it changed.
struct ReplayFrame {
    float dt = 0;
    std::string text;
    std::vector<KeyCode> keys;
    std::vector<PointerEvent> pointers;
    struct ScreenSize {
        int width = 0;
        int height = 0;
        float dpi = 0;
        bool operator==(const ScreenSize&) const = default;
    };
    std::optional<ScreenSize> screen;
    // The window went to the background just before this frame (the game pauses itself then).
    bool background = false;

    bool empty() const { return text.empty() && keys.empty() && pointers.empty() && !screen && !background; }
};

// Everything a run depends on besides its frames: the seed, the device, the date, the version, and the
// player's files as they were at start-up (settings, history, the word lists of their own), so that
// playing the frames again from a fresh start reaches the same state.
struct ReplayHeader {
    static constexpr int FORMAT = 1;
    std::string version;
    std::uint64_t seed = 0;
    std::string systemLanguage = "en";
    std::string today;
    ReplayFrame::ScreenSize screen;
    // "data/NAME" for a file of the data directory, "words/NAME" for one of the --words folder,
    // "ghost" for the raced replay: contents as they were at start-up.
    std::map<std::string, std::string> files;
    // What the game adds about the game the file keeps (mode, score, the ghost's timeline ...).
    nlohmann::json game = nlohmann::json::object();
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
};

// The largest replay file the game reads back. A run of an hour in a window is a few megabytes; far more
// is no replay of this game.
constexpr std::size_t MAX_REPLAY_BYTES = std::size_t{64} << 20;

// The file: the header as one JSON line, then one line per frame, runs of identical empty frames folded
// into one line.
std::string serialiseReplay(const Replay& replay);
// Throws ResourceError with the file name and line on anything malformed.
Replay parseReplay(std::string_view text, const std::string& fileName);
Replay readReplayFile(const std::filesystem::path& file);
// Only the header (the first line), for a quick look at the date and version of a file.
ReplayHeader readReplayHeader(const std::filesystem::path& file);

// The files of a data directory (and of a words folder) that a run reads: small JSON files of the data
// directory and the word lists of words/, keyed as in ReplayHeader::files.
std::map<std::string, std::string> snapshotRunFiles(const std::filesystem::path& dataDirectory,
                                                    const std::filesystem::path& wordsDirectory,
                                                    const std::filesystem::path& ghostFile);

// Keeps every frame's input from the first frame on, as the lines of a replay file: a long run costs the
// memory its file would take, not a frame's worth for every frame. Once the file would be larger than a
// replay may be, it stops, says so once in the log, and has no replay to give for the rest of the run. It
// never changes the input.
class InputRecorder : public InputTap {
  public:
    explicit InputRecorder(ReplayHeader header, std::size_t maxBytes = MAX_REPLAY_BYTES);
    void beforeFrame(World& world, float& unscaledDelta, InputQueue& pending) override;

    // The run so far as a replay file, with `game` as the header's game part; nothing once the recording
    // has stopped.
    std::optional<std::string> serialise(const nlohmann::json& game) const;
    std::size_t frameCount() const { return frames_; }
    // What the frames' lines take so far, in bytes.
    std::size_t recordedBytes() const { return linesBytes_; }
    bool stopped() const { return stopped_; }
    // The runner told the game it went to the background: the next frame carries it.
    void noteBackground() { background_ = true; }

  private:
    void closeIdleRun();
    void appendLine(const ReplayFrame& f, std::size_t run);

    bool background_ = false;
    ReplayHeader header_;
    std::size_t maxBytes_;
    std::size_t headerBytes_ = 0;
    // The frames' lines so far, but for the run of idle frames still open, in pieces of a fixed size: one
    // string would take twice its length while it grows.
    std::vector<std::string> lines_;
    std::size_t linesBytes_ = 0;
    float idleDt_ = 0;
    std::size_t idleRun_ = 0;
    std::size_t frames_ = 0;
    ReplayFrame::ScreenSize lastScreen_;
    bool started_ = false;
    bool stopped_ = false;
};

// Replaces every frame's input and frame time with the recorded ones until the frames run out; the
// devices' input is dropped meanwhile, so a touch of the mouse cannot change a replay.
class ReplayPlayer : public InputTap {
  public:
    ReplayPlayer(std::vector<ReplayFrame> frames, ReplayFrame::ScreenSize screen,
                 std::function<void(World&)> onBackground = {})
        : frames_(std::move(frames)), screen_(screen), onBackground_(std::move(onBackground)) {}
    void beforeFrame(World& world, float& unscaledDelta, InputQueue& pending) override;
    bool finished() const { return next_ >= frames_.size(); }
    std::size_t frameCount() const { return frames_.size(); }

  private:
    std::vector<ReplayFrame> frames_;
    std::optional<ReplayFrame::ScreenSize> screen_;
    std::function<void(World&)> onBackground_;
    std::size_t next_ = 0;
};

}  // namespace wh
