#pragma once

#include <string>
#include <string_view>

namespace wh {

// The device language as a lower-case ISO 639 code ("de", "pt", "ru", "tr", "en", ...), from the first
// non-empty of LC_ALL, LC_MESSAGES and LANG, as the C library chooses the message language.
std::string systemLanguageFromEnvironment();
// "pt_BR.UTF-8" -> "pt", "RU" -> "ru", "sr@latin" -> "sr"; "C", "POSIX", empty or unreadable -> "en".
std::string normaliseLanguageCode(std::string_view raw);

}  // namespace wh
