/*
 * Records a run's input and plays it back. A replay is text: one line of JSON for the header, then
 * the frames, where neighbouring idle frames of equal length share a line. InputRecorder builds
 * those lines as frames pass and serialise joins them to the header; parseReplay turns them back
 * into frames, which ReplayPlayer feeds to the world in place of the live input. The writing and
 * reading helpers come in pairs that must change together.
 */
#include "platform/app/replay.hpp"

#include "platform/core/world.hpp"
#include "platform/services/atomic_file.hpp"
#include "platform/services/data_files.hpp"
#include "platform/services/errors.hpp"

namespace wh {

namespace {

using PlainJson = nlohmann::json;

// Larger files than this in the data directory are no part of a run's state (nor are replays).
constexpr std::uintmax_t MAX_SNAPSHOT_FILE = 1 << 20;

PlainJson screenJson(const ReplayFrame::ScreenSize& s) { return PlainJson::array({s.width, s.height, s.dpi}); }

ReplayFrame::ScreenSize screenFrom(const PlainJson& j) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number_integer() || !j[1].is_number_integer() || !j[2].is_number())
        throw std::invalid_argument("a screen is [WIDTH, HEIGHT, DPI]");
    return {j[0].get<int>(), j[1].get<int>(), j[2].get<float>()};
}

// Writes what happened and leaves out the rest: t is text, k key codes, p pointer events, s a new
// screen size, b a move to the background. frameFrom takes a missing key to mean that nothing
// happened.
PlainJson frameInput(const ReplayFrame& f) {
    PlainJson input = PlainJson::object();
    if (!f.text.empty()) input["t"] = f.text;
    if (!f.keys.empty()) {
        PlainJson keys = PlainJson::array();
        for (KeyCode k : f.keys) keys.push_back(static_cast<int>(k));
        input["k"] = keys;
    }
    if (!f.pointers.empty()) {
        PlainJson pointers = PlainJson::array();
        for (const PointerEvent& p : f.pointers)
            pointers.push_back(
                {p.phase == PointerEvent::Phase::Press ? 1 : 0, p.position.x, p.position.y, p.pointerId});
        input["p"] = pointers;
    }
    if (f.screen) input["s"] = screenJson(*f.screen);
    if (f.background) input["b"] = 1;
    return input;
}

// Reads the time and input of a line but not its repeat count, which parseReplay takes from the
// two-element form. A line of one or two elements is therefore an idle frame.
ReplayFrame frameFrom(const PlainJson& line) {
    // [dt], [dt, repeat] or [dt, 1, {input}]
    if (!line.is_array() || line.empty() || line.size() > 3 || !line[0].is_number())
        throw std::invalid_argument("a frame is [DT], [DT, COUNT] or [DT, 1, INPUT]");
    ReplayFrame f;
    f.dt = line[0].get<float>();
    if (line.size() < 3) return f;
    const PlainJson& input = line[2];
    if (!input.is_object()) throw std::invalid_argument("a frame's input is an object");
    if (input.contains("t")) f.text = input["t"].get<std::string>();
    if (input.contains("k"))
        for (const PlainJson& k : input["k"]) {
            const int code = k.get<int>();
            if (code <= 0 || code >= static_cast<int>(KeyCode::Count)) throw std::invalid_argument("unknown key code");
            f.keys.push_back(static_cast<KeyCode>(code));
        }
    if (input.contains("p"))
        for (const PlainJson& p : input["p"]) {
            if (!p.is_array() || p.size() != 4) throw std::invalid_argument("a pointer event is [PRESS, X, Y, ID]");
            f.pointers.push_back({p[0].get<int>() == 1 ? PointerEvent::Phase::Press : PointerEvent::Phase::Release,
                                  {p[1].get<float>(), p[2].get<float>()},
                                  p[3].get<int>()});
        }
    if (input.contains("s")) f.screen = screenFrom(input["s"]);
    f.background = input.value("b", 0) == 1;
    return f;
}

// One line of the file: a frame with input, or a run of `run` idle frames of the same time.
void appendFrameLine(std::string& out, const ReplayFrame& f, std::size_t run) {
    // An idle run of three frames of 0.5 s is written [0.5,3], a single one [0.5]. Typed text that
    // is not valid UTF-8 would make dump throw, so bad bytes are replaced.
    if (!f.empty())
        out += PlainJson::array({f.dt, 1, frameInput(f)}).dump(-1, ' ', false, PlainJson::error_handler_t::replace);
    else
        out += (run == 1 ? PlainJson::array({f.dt}) : PlainJson::array({f.dt, run})).dump();
    out += '\n';
}

PlainJson headerJson(const ReplayHeader& h) {
    return {{"wordholdReplay", ReplayHeader::FORMAT},
            {"version", h.version},
            {"seed", h.seed},
            {"systemLanguage", h.systemLanguage},
            {"today", h.today},
            {"screen", screenJson(h.screen)},
            {"files", h.files},
            {"game", h.game}};
}

// The format is compared before the other fields are read, so a file of another format gets a
// message about that. at throws when a field is absent; game alone may be missing and is then an
// empty object.
ReplayHeader headerFrom(const PlainJson& j) {
    if (!j.is_object() || !j.contains("wordholdReplay")) throw std::invalid_argument("not a Wordhold replay");
    if (j["wordholdReplay"] != ReplayHeader::FORMAT)
        throw std::invalid_argument("a replay of format " + j["wordholdReplay"].dump() + "; this game reads format " +
                                    std::to_string(ReplayHeader::FORMAT));
    ReplayHeader h;
    h.version = j.at("version").get<std::string>();
    h.seed = j.at("seed").get<std::uint64_t>();
    h.systemLanguage = j.at("systemLanguage").get<std::string>();
    h.today = j.at("today").get<std::string>();
    h.screen = screenFrom(j.at("screen"));
    h.files = j.at("files").get<std::map<std::string, std::string>>();
    h.game = j.value("game", PlainJson::object());
    return h;
}

std::string readText(const std::filesystem::path& file) { return readDataFile(file, file.string(), MAX_REPLAY_BYTES); }

// Collects the files directly inside folder, without going deeper: with the prefix data/, a file
// settings.json is kept under data/settings.json. Files that cannot be read are left out without a
// message.
void snapshotFolder(std::map<std::string, std::string>& files, const std::filesystem::path& folder,
                    const std::string& prefix, std::string_view extension) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != extension) continue;
        // On an error file_size gives the largest possible value, so a file of unknown size is
        // skipped as well.
        if (entry.file_size(error) > MAX_SNAPSHOT_FILE) continue;
        const FileReadResult read = readWholeFile(entry.path());
        if (read.status == FileReadStatus::Ok) files[prefix + entry.path().filename().string()] = read.content;
    }
}

}  // namespace

std::string serialiseReplay(const Replay& replay) {
    std::string out = headerJson(replay.header).dump(-1, ' ', false, PlainJson::error_handler_t::replace) + "\n";
    for (std::size_t i = 0; i < replay.frames.size();) {
        const ReplayFrame& f = replay.frames[i];
        std::size_t run = 1;
        // One line holds a single time for the whole run, so frame times must match exactly; the
        // run ends at the first frame with input or another time.
        while (f.empty() && i + run < replay.frames.size() && replay.frames[i + run].empty() &&
               replay.frames[i + run].dt == f.dt)
            ++run;
        appendFrameLine(out, f, run);
        i += run;
    }
    return out;
}

// The last line may lack its newline. Blank lines are skipped but still counted, so that the line
// number in an error matches the file.
Replay parseReplay(std::string_view text, const std::string& fileName) {
    Replay replay;
    int lineNumber = 0;
    bool header = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (line.empty()) continue;
        try {
            const PlainJson j = PlainJson::parse(line);
            if (header) {
                replay.header = headerFrom(j);
                header = false;
                continue;
            }
            const ReplayFrame f = frameFrom(j);
            const std::size_t repeat = j.size() == 2 ? j[1].get<std::size_t>() : 1;
            // Tested before the insert, as a few bytes of text could otherwise ask for billions of
            // frames. A count of -1 turns into a huge unsigned number and is refused as well.
            if (repeat == 0 || repeat > 10'000'000)
                throw std::invalid_argument("a run of frames is 1 to 10000000 long");
            replay.frames.insert(replay.frames.end(), repeat, f);
        } catch (const std::exception& e) {
            throw ResourceError(fileName, lineNumber, e.what());
        }
    }
    if (header) throw ResourceError(fileName, 0, "empty file: not a Wordhold replay");
    return replay;
}

Replay readReplayFile(const std::filesystem::path& file) { return parseReplay(readText(file), file.string()); }

// Parses the first line alone, so it spares the cost of the frames and does not notice damage in
// them. Without a newline, find gives npos and substr keeps the whole text.
ReplayHeader readReplayHeader(const std::filesystem::path& file) {
    const std::string text = readText(file);
    return parseReplay(std::string_view(text).substr(0, text.find('\n')), file.string()).header;
}

// The prefixes keep the sources apart in one map, so word lists of the same name from two folders
// do not overwrite each other. A ghost that cannot be read leaves no entry.
std::map<std::string, std::string> snapshotRunFiles(const std::filesystem::path& dataDirectory,
                                                    const std::filesystem::path& wordsDirectory,
                                                    const std::filesystem::path& ghostFile) {
    std::map<std::string, std::string> files;
    snapshotFolder(files, dataDirectory, "data/", ".json");
    snapshotFolder(files, dataDirectory / "words", "data/words/", ".txt");
    snapshotFolder(files, wordsDirectory, "words/", ".txt");
    if (!ghostFile.empty()) {
        const FileReadResult read = readWholeFile(ghostFile);
        if (read.status == FileReadStatus::Ok) files["ghost"] = read.content;
    }
    return files;
}

InputRecorder::InputRecorder(ReplayHeader header, std::size_t maxBytes)
    : header_(std::move(header)), maxBytes_(maxBytes) {}

// Lines are kept in pieces of 1 MiB, reserved at once, so a long recording grows without copying
// its earlier text. A new piece starts when fewer than 256 bytes are left; a longer line just
// makes its string grow.
void InputRecorder::appendLine(const ReplayFrame& f, std::size_t run) {
    constexpr std::size_t PIECE = std::size_t{1} << 20;
    if (lines_.empty() || lines_.back().size() + 256 > PIECE) {
        lines_.emplace_back();
        lines_.back().reserve(PIECE);
    }
    const std::size_t before = lines_.back().size();
    appendFrameLine(lines_.back(), f, run);
    linesBytes_ += lines_.back().size() - before;
}

// Must run before another line is added, since the open run exists only as idleRun_ and idleDt_
// and would otherwise land after frames that came later.
void InputRecorder::closeIdleRun() {
    if (idleRun_ == 0) return;
    ReplayFrame idle;
    idle.dt = idleDt_;
    appendLine(idle, idleRun_);
    idleRun_ = 0;
}

// Notes the coming frame and leaves its time and input as they are. An idle frame like the last
// just raises idleRun_; a different one closes that run, then opens a new one or is written at
// once.
void InputRecorder::beforeFrame(World& world, float& unscaledDelta, InputQueue& pending) {
    if (stopped_) return;
    const Screen& s = world.screen();
    const ReplayFrame::ScreenSize screen{s.width(), s.height(), s.dpi()};
    ReplayFrame f;
    f.dt = unscaledDelta;
    if (!started_) {
        // The screen the run started on; later frames note only changes.
        header_.screen = screen;
        started_ = true;
        // Measured once, after the screen is filled in, because the header carries whole files and
        // can be large; the 1 is for the newline.
        headerBytes_ = headerJson(header_).dump(-1, ' ', false, PlainJson::error_handler_t::replace).size() + 1;
    } else if (!(screen == lastScreen_)) {
        f.screen = screen;
    }
    lastScreen_ = screen;
    f.text = pending.text();
    f.keys = pending.keys();
    f.pointers = pending.pointers();
    f.background = background_;
    background_ = false;
    ++frames_;
    if (f.empty() && idleRun_ > 0 && f.dt == idleDt_) {
        ++idleRun_;
        return;
    }
    closeIdleRun();
    if (f.empty()) {
        idleDt_ = f.dt;
        idleRun_ = 1;
    } else {
        appendLine(f, 1);
    }
    // An open idle run is not counted yet; serialise measures the finished text again.
    if (headerBytes_ + linesBytes_ > maxBytes_) {
        // A file the game would refuse to read is no replay; and a replay that stops early would end a
        // later game somewhere else than where it ended.
        stopped_ = true;
        lines_ = {};
        linesBytes_ = 0;
        idleRun_ = 0;
        const std::string size =
            maxBytes_ >= (1 << 20) ? std::to_string(maxBytes_ >> 20) + " MiB" : std::to_string(maxBytes_) + " bytes";
        world.log().write("replay: after " + std::to_string(frames_) + " frames this run's input is more than a " +
                          size + " replay may hold; it is no longer kept, and no game keeps a replay until the " +
                          "game is started again");
    }
}

// Leaves the open idle run open, so a replay can be taken in the middle of a run and recording
// goes on. Gives nullopt once recording has stopped, or when the finished text, now with the
// game's part, is over the limit.
std::optional<std::string> InputRecorder::serialise(const nlohmann::json& game) const {
    if (stopped_) return std::nullopt;
    ReplayHeader header = header_;
    header.game = game;
    std::string out = headerJson(header).dump(-1, ' ', false, PlainJson::error_handler_t::replace) + "\n";
    out.reserve(out.size() + linesBytes_ + 32);
    for (const std::string& piece : lines_) out += piece;
    if (idleRun_ > 0) {
        ReplayFrame idle;
        idle.dt = idleDt_;
        appendFrameLine(out, idle, idleRun_);
    }
    if (out.size() > maxBytes_) return std::nullopt;
    return out;
}

// After the last recorded frame this does nothing, so live input and time pass through again.
void ReplayPlayer::beforeFrame(World& world, float& unscaledDelta, InputQueue& pending) {
    if (finished()) return;
    const ReplayFrame& f = frames_[next_++];
    if (f.background && onBackground_) onBackground_(world);
    // Live input is thrown out first, or it would mix with the recorded input.
    pending.clear();
    pending.addText(f.text);
    for (KeyCode k : f.keys) pending.addKey(k);
    for (const PointerEvent& p : f.pointers) pending.addPointer(p);
    // A frame carries a size only when it changed, so the last one is kept and set again before
    // each frame, which overrides a change made from elsewhere.
    if (f.screen) screen_ = f.screen;
    if (screen_) world.screen().set(screen_->width, screen_->height, screen_->dpi);
    unscaledDelta = f.dt;
}

}  // namespace wh
