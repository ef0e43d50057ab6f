#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wh::detail {

inline constexpr char32_t UTF8_INVALID = 0xFFFFFFFF;

// Decodes the code point at `pos` and moves `pos` past it. On an ill-formed sequence returns UTF8_INVALID
// and skips its maximal subpart (the longest prefix that could have started a valid sequence, at least one
// byte), so a truncated sequence becomes one replacement character, as browsers and Python count it.
inline char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        ++pos;
        return UTF8_INVALID;
    }
    std::size_t next = pos + 1;
    for (std::size_t i = 1; i < length; ++i, ++next) {
        if (next >= text.size()) {
            pos = next;
            return UTF8_INVALID;
        }
        const unsigned char byte = byteAt(next);
        if (byte < low || byte > high) {
            pos = next;
            return UTF8_INVALID;
        }
        low = 0x80;
        high = 0xBF;
        value = (value << 6) | (byte & 0x3Fu);
    }
    pos = next;
    return value;
}

// Byte offset of the first ill-formed sequence, or npos when the text is valid UTF-8.
inline std::size_t firstInvalidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (decodeUtf8(text, pos) == UTF8_INVALID) return start;
    }
    return std::string_view::npos;
}

// Appends the UTF-8 form of a code point (which the caller keeps within Unicode's range).
inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace wh::detail
