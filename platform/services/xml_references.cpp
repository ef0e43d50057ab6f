/*
 * Turns raw XML character data into plain text by copying the stretches between references and
 * replacing each reference with its character. The scan runs left to right, cuts out what lies
 * between an '&' and the next ';', and hands it to the numeric parser or looks it up among the
 * predefined names. The first bad reference ends the scan, and the output then holds only the text
 * resolved before it.
 */
#include "platform/services/xml_references.hpp"

#include <array>

#include "platform/services/utf8_codec.hpp"

namespace wh::detail {

namespace {

// Longer than any reference to a legal character ("&#x0010FFFF;" with some leading zeros).
constexpr std::size_t MAX_REFERENCE_LENGTH = 32;

struct Entity {
    std::string_view name;
    char value;
};
constexpr std::array<Entity, 5> PREDEFINED{{{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};

// Of the control characters below 0x20 only tab, line feed and carriage return pass; surrogates,
// U+FFFE and U+FFFF are refused too.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Gives -1 also for a digit too large for the base: 'a' is 10 in base 16 but -1 in base 10.
int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The code point of "#123" or "#x7B", or nullopt.
std::optional<char32_t> parseCharacterReference(std::string_view body) {
    int base = 10;
    body.remove_prefix(1);
    if (!body.empty() && body.front() == 'x') {
        base = 16;
        body.remove_prefix(1);
    }
    if (body.empty()) return std::nullopt;
    char32_t value = 0;
    for (const char c : body) {
        const int digit = digitValue(c, base);
        if (digit < 0) return std::nullopt;
        value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
        // Tested after every digit, so the next multiplication starts from at most 0x10FFFF and
        // cannot wrap 32 bits. "#x7B" goes 7, then 7 * 16 + 11 = 123.
        if (value > 0x10FFFF) return std::nullopt;
    }
    if (!isXmlChar(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<XmlReferenceError> resolveXmlReferences(std::string_view raw, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const std::size_t amp = raw.find('&', pos);
        out.append(raw.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos));
        if (amp == std::string_view::npos) break;
        const std::size_t semicolon = raw.find(';', amp + 1);
        // The length limit keeps a bare '&' from pairing with a semicolon far along in the text.
        if (semicolon == std::string_view::npos || semicolon - amp > MAX_REFERENCE_LENGTH) {
            return XmlReferenceError{amp, "'&' not followed by a reference (write &amp;)"};
        }
        const std::string_view body = raw.substr(amp + 1, semicolon - amp - 1);
        if (!body.empty() && body.front() == '#') {
            const std::optional<char32_t> c = parseCharacterReference(body);
            if (!c) return XmlReferenceError{amp, "invalid character reference &" + std::string(body) + ";"};
            appendUtf8(out, *c);
        } else {
            const Entity* match = nullptr;
            for (const Entity& entity : PREDEFINED) {
                if (entity.name == body) match = &entity;
            }
            if (!match) return XmlReferenceError{amp, "unknown entity &" + std::string(body) + ";"};
            out.push_back(match->value);
        }
        // Resolved text is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
        pos = semicolon + 1;
    }
    return std::nullopt;
}

}  // namespace wh::detail
