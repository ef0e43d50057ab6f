#include "platform/services/url_opener.hpp"

#include <SDL.h>

#include <string_view>

#include "platform/services/log.hpp"

namespace wh {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }

// A relative link: in a browser, a page of the site that serves the game; on a desktop it would name a
// file or a program for the system's opener, so it is never opened there. "//" would name another host.
bool isPageOfThisSite([[maybe_unused]] std::string_view url) {
#ifdef __EMSCRIPTEN__
    return !url.empty() && !url.starts_with("//") && !url.starts_with("\\\\");
#else
    return false;
#endif
}

bool isAllowedUrl(std::string_view url) {
    for (const char c : url) {
        // Control characters and spaces have no place in a link and could confuse a handler.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon > url.find_first_of("/?#")) return isPageOfThisSite(url);
    std::string scheme;
    for (const char c : url.substr(0, colon)) scheme.push_back(lowerAscii(c));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.starts_with("//") && rest.size() > 2;
    return scheme == "market" && rest.size() > 0;
}

// A refused link may hold control characters: show them escaped so the log line stays one line.
std::string printable(std::string_view url) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Writes the log line; false when the link is refused.
bool admit(Log& log, const std::string& url) {
    if (!isAllowedUrl(url)) {
        log.write("open url refused (only http, https and market links, and in a browser its own pages): " +
                  printable(url));
        return false;
    }
    log.write("open url: " + url);
    return true;
}

}  // namespace

SdlUrlOpener::SdlUrlOpener(Log& log) : log_(log) {}

void SdlUrlOpener::open(const std::string& url) {
    if (!admit(log_, url)) return;
    if (SDL_OpenURL(url.c_str()) != 0) log_.write("open url failed: " + url + ": " + SDL_GetError());
}

LoggingUrlOpener::LoggingUrlOpener(Log& log) : log_(log) {}

void LoggingUrlOpener::open(const std::string& url) {
    if (admit(log_, url)) opened_.push_back(url);
}

}  // namespace wh
