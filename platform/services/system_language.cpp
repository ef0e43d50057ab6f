/*
 * Reduces locale names and language tags to a short lower-case language code, with "en" for what
 * cannot be used.
 */
#include "platform/services/system_language.hpp"

#include <cstdlib>

namespace wh {

namespace {

constexpr std::string_view FALLBACK = "en";

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string normaliseLanguageCode(std::string_view raw) {
    // language[_territory][.codeset][@modifier]; "-" for BCP 47 tags given on the command line.
    const std::size_t end = raw.find_first_of("_.@-:");
    const std::string_view language = raw.substr(0, end);
    // "C" is too short and "POSIX" too long, so both end here.
    if (language.size() < 2 || language.size() > 3) return std::string(FALLBACK);
    std::string code;
    for (const char c : language) {
        if (!isAsciiLetter(c)) return std::string(FALLBACK);
        code.push_back(static_cast<char>(c | 0x20));
    }
    return code;
}

std::string systemLanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides even if it is unusable: LC_ALL=C with LANG=de_DE
        // gives "en", not "de".
        if (value && *value) return normaliseLanguageCode(value);
    }
    return std::string(FALLBACK);
}

}  // namespace wh
