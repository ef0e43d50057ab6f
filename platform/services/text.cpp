/*
 * Converts between UTF-8 and UTF-16, repairs ill-formed text, composes it and upper-cases it.
 * Decoding and encoding of single code points is left to the shared codec, whose invalid marker
 * becomes U+FFFD here. Upper-casing works on single UTF-16 units, and the UTF-8 overload reaches
 * it by converting there and back. Composition repairs its input first.
 */
#include "platform/services/text.hpp"

#include <utf8proc.h>

#include <cstdlib>

#include "platform/services/utf8_codec.hpp"

namespace wh {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char16_t SHARP_S = u'\u00DF';

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = detail::decodeUtf8(utf8, pos);
        if (c == detail::UTF8_INVALID) c = REPLACEMENT;
        // Beyond the basic plane a code point needs a pair: U+1F600 less 0x10000 is 0xF600, whose
        // upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // Only a high surrogate directly followed by a low one forms a pair; the low one is then
        // skipped so that it is not read again as unpaired.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (isSurrogate(c)) {
            c = REPLACEMENT;
        }
        detail::appendUtf8(out, c);
    }
    return out;
}

bool isValidUtf8(std::string_view text) { return detail::firstInvalidUtf8(text) == std::string_view::npos; }

std::string sanitiseUtf8(std::string_view text) {
    const std::size_t firstBad = detail::firstInvalidUtf8(text);
    if (firstBad == std::string_view::npos) return std::string(text);
    // The prefix is known to be valid and is copied in one go; decoding starts at the first bad
    // byte.
    std::string out(text.substr(0, firstBad));
    std::size_t pos = firstBad;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = detail::decodeUtf8(text, pos);
        if (c == detail::UTF8_INVALID) {
            detail::appendUtf8(out, REPLACEMENT);
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

char16_t toUpperEnUs(char16_t c) {
    // ß must leave before the lookup: Unicode has a one-unit capital for it, U+1E9E, which the
    // range check below would let through.
    if (c == SHARP_S || isSurrogate(c)) return c;
    const utf8proc_int32_t upper = utf8proc_toupper(static_cast<utf8proc_int32_t>(c));
    // A mapping out of the basic plane would change the length in code units: keep the letter.
    if (upper < 0 || upper > 0xFFFF || isSurrogate(static_cast<char32_t>(upper))) return c;
    return static_cast<char16_t>(upper);
}

std::u16string toUpperEnUs(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = toUpperEnUs(c);
    return out;
}

std::string toNfc(std::string_view utf8) {
    // Plain ASCII is already composed; most typed frames are, so they cost one scan.
    bool ascii = true;
    for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(utf8);
    // utf8proc_map fails on ill-formed UTF-8, so one bad byte would otherwise leave the whole text
    // uncomposed.
    std::string valid = sanitiseUtf8(utf8);
    utf8proc_uint8_t* composed = nullptr;
    const utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(valid.data()),
                                                 static_cast<utf8proc_ssize_t>(valid.size()), &composed,
                                                 static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // On failure there is no buffer to free, and the caller gets the repaired but uncomposed text.
    if (length < 0) return valid;
    std::string out(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(length));
    // The library allocates the result with malloc and leaves it to the caller.
    std::free(composed);
    return out;
}

std::string toUpperEnUs(std::string_view utf8) { return utf16ToUtf8(toUpperEnUs(utf8ToUtf16(utf8))); }

}  // namespace wh
