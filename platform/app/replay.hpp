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

// Keeps every frame's input from the first frame on. It never changes the input.
class InputRecorder : public InputTap {
  public:
    explicit InputRecorder(ReplayHeader header);
    void beforeFrame(World& world, float& unscaledDelta, InputQueue& pending) override;

    // The run so far, with `game` as the header's game part.
    Replay replay(const nlohmann::json& game) const;
    std::size_t frameCount() const { return frames_.size(); }
    // The runner told the game it went to the background: the next frame carries it.
    void noteBackground() { background_ = true; }

  private:
    bool background_ = false;
    ReplayHeader header_;
    std::vector<ReplayFrame> frames_;
    ReplayFrame::ScreenSize lastScreen_;
    bool started_ = false;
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
