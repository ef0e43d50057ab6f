#pragma once

#include <string>
#include <string_view>

namespace wh {

// The game indexes words by letter in UTF-16 code units; every letter of its six languages is one unit.
std::u16string utf8ToUtf16(std::string_view utf8);   // ill-formed sequences become U+FFFD
std::string utf16ToUtf8(std::u16string_view utf16);  // unpaired surrogates become U+FFFD
bool isValidUtf8(std::string_view text);
std::string sanitiseUtf8(std::string_view text);  // ill-formed sequences become U+FFFD

// Canonical composition (NFC): "e" followed by a combining acute accent becomes "é", as a dead key or an
// input method may send it. Ill-formed sequences become U+FFFD.
std::string toNfc(std::string_view utf8);

// Upper-casing as the "en-US" culture does it in every language: simple one-to-one case mapping, so
// lengths never change and the Turkish dotless and dotted i both meet the plain I the words are
// written with. ß stays ß (it has no one-letter upper case in that culture), İ stays İ, and code units
// of surrogate pairs pass unchanged.
char16_t toUpperEnUs(char16_t c);
std::u16string toUpperEnUs(std::u16string_view text);
std::string toUpperEnUs(std::string_view utf8);

}  // namespace wh
