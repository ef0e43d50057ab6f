/*
 * Reads the program's arguments into a CommandLine and holds the help text. One pass over the
 * arguments fills the fields, with two small helpers fetching an option's value and reading whole
 * numbers; rules that join several options are checked after the pass, so the order of options
 * does not matter there. A bad option leaves as std::invalid_argument, whose text the caller
 * prints above the usage. If an option is repeated, its last value stands.
 */
#include "platform/app/command_line.hpp"

#include <stdexcept>

#include "platform/services/calendar.hpp"

namespace wh {

// The text is written by hand, so an option added to parseCommandLine needs its line here too, and
// the 1280x720 must follow the defaults in CommandLine.
const char* commandLineUsage() {
    return "usage: wordhold [options]\n"
           "  --window WxH            window size in pixels (default 1280x720)\n"
           "  --fullscreen            fill the screen\n"
           "  --dpi N                 screen density to assume instead of the display's\n"
           "  --system-language CODE  device language, e.g. de, ru, tr\n"
           "  --data-dir DIR          where settings and achievements are kept\n"
           "  --seed N                seed of the shared random generator\n"
           "  --signed-out            play as a player not signed in to the game service\n"
           "  --screenshot FILE       with --frames N: render N frames, save the last as PNG, quit\n"
           "  --frames N\n"
           "  --script FILE           play a script in the window (see README); the game ends with it\n"
           "  --keep-open             with --script: keep playing in the window when the script ends\n"
           "  --headless              with --script: run it without a window, sound or real time\n"
           "  --help, --version       this text; the game's version\n"
           "  --replay FILE           play a recorded game back (with --headless: then run --script, if any)\n"
           "  --record FILE           keep this run's recording in FILE when it ends\n"
           "  --words DIR             word lists of your own for the game (see README)\n"
           "  --ghost FILE            race another player's replay of today's daily game\n"
           "  --date YYYY-MM-DD       play as if today (UTC) were that date\n"
           "In play: F11 or Alt+Enter toggles full screen; the game pauses when its window loses focus.\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    // Moves the caller's index onto the value, so the main loop steps past it. The next argument
    // is taken as it stands, even if it begins with dashes: --script --headless makes "--headless"
    // the script's name.
    auto value = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
        return args[++i];
    };
    auto whole = [](const std::string& option, const std::string& text) {
        std::size_t used = 0;
        // The -1 survives when std::stoll throws, so text with no number, or one too large, ends
        // in the same refusal as a negative one. Trailing characters are caught by the count:
        // "12x" uses 2 of 3.
        long long v = -1;
        try {
            v = std::stoll(text, &used);
        } catch (const std::exception&) {
        }
        if (used != text.size() || v < 0)
            throw std::invalid_argument(option + " takes a whole number, not '" + text + "'");
        return v;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--script") {
            c.script = value(i);
        } else if (a == "--window") {
            const std::string& size = value(i);
            // The first x divides the text: 1280x720 gives 1280 and 720, while 1280x720x2 leaves
            // "720x2" for the height, which whole refuses.
            const auto x = size.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--window takes WxH, e.g. 1280x720");
            c.windowWidth = static_cast<int>(whole("--window", size.substr(0, x)));
            c.windowHeight = static_cast<int>(whole("--window", size.substr(x + 1)));
            if (c.windowWidth < 64 || c.windowHeight < 64 || c.windowWidth > 16384 || c.windowHeight > 16384)
                throw std::invalid_argument("--window size out of range");
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--dpi") {
            // 0 is accepted and means the display's own density, as if the option were not given.
            c.dpi = static_cast<float>(whole("--dpi", value(i)));
        } else if (a == "--system-language") {
            c.systemLanguage = value(i);
        } else if (a == "--data-dir") {
            c.dataDirectory = value(i);
        } else if (a == "--seed") {
            c.seed = static_cast<std::uint64_t>(whole("--seed", value(i)));
        } else if (a == "--signed-out") {
            c.signedOut = true;
        } else if (a == "--screenshot") {
            c.screenshot = value(i);
        } else if (a == "--frames") {
            c.frames = static_cast<int>(whole("--frames", value(i)));
        } else if (a == "--keep-open") {
            c.keepOpen = true;
        } else if (a == "--replay") {
            c.replay = value(i);
        } else if (a == "--record") {
            c.record = value(i);
        } else if (a == "--words") {
            c.wordsDirectory = value(i);
        } else if (a == "--ghost") {
            c.ghost = value(i);
        } else if (a == "--date") {
            c.today = value(i);
            if (!isCalendarDate(c.today)) throw std::invalid_argument("--date takes YYYY-MM-DD, not '" + c.today + "'");
        } else if (a == "--help" || a == "-h") {
            // Help does not end the pass: an unknown option later in the line, or a broken rule
            // below, still throws.
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else {
            throw std::invalid_argument("unknown option " + a);
        }
    }
    // A replay alone is enough for a headless run, as it supplies the input itself.
    if (c.headless && c.script.empty() && c.replay.empty())
        throw std::invalid_argument("--headless needs --script FILE or --replay FILE");
    if (c.keepOpen && (c.script.empty() || c.headless))
        throw std::invalid_argument("--keep-open goes with --script FILE in a window");
    // frames stays 0 unless given, so this also refuses --frames 0.
    if (!c.screenshot.empty() && c.frames <= 0) throw std::invalid_argument("--screenshot needs --frames N");
    return c;
}

}  // namespace wh
