/*
 * Cuts marked-up text into runs in one pass from left to right. Two depth counters and a small
 * stack of colours hold the tags now open, and runStart marks where the pending run begins. A
 * newline or an understood tag first flushes the pending run under the old state and only then
 * changes it; the other way round, a tag would restyle the text before it.
 */
#include "platform/render/rich_text.hpp"

#include <array>
#include <optional>

namespace wh {

namespace {

// Sizes the fixed colour stack; a colour tag nested deeper than this stays in the text.
constexpr std::size_t MAX_COLOR_DEPTH = 8;

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA" over the base colour.
std::optional<Color> parseHexColor(std::string_view value, Color base) {
    if (value.size() != 7 && value.size() != 9) return std::nullopt;
    if (value[0] != '#') return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        const auto hi = hexDigit(value[i + 1]);
        const auto lo = hexDigit(value[i + 2]);
        if (!hi || !lo) return std::nullopt;
        // For "#FF8000", i takes 0, 2 and 4 and fills red 1, green 128 / 255 (about 0.5) and blue
        // 0; the fourth channel keeps its 1.
        channels[i / 2] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
    }
    // A base alpha of 0.5 with "80" as the last pair gives about 0.25. The base is the whole
    // text's, so the alphas of nested colour tags do not multiply.
    return Color{channels[0], channels[1], channels[2], base.a * channels[3]};
}

}  // namespace

void parseRichText(std::string_view text, Color base, bool bold, std::vector<RichTextRun>& out) {
    out.clear();
    std::array<Color, MAX_COLOR_DEPTH> colors{};
    std::size_t colorDepth = 0;
    int boldDepth = 0;
    int underlineDepth = 0;
    int line = 0;
    std::size_t runStart = 0;

    auto current = [&] { return colorDepth > 0 ? colors[colorDepth - 1] : base; };
    auto flush = [&](std::size_t end) {
        if (end > runStart)
            out.push_back(
                {text.substr(runStart, end - runStart), current(), bold || boldDepth > 0, underlineDepth > 0, line});
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            flush(i);
            ++line;
            runStart = ++i;
            continue;
        }
        if (c == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool understood = true;
                std::optional<Color> opened;
                if (tag == "b") {
                    flush(i);
                    ++boldDepth;
                } else if (tag == "/b" && boldDepth > 0) {
                    flush(i);
                    --boldDepth;
                } else if (tag == "u") {
                    flush(i);
                    ++underlineDepth;
                } else if (tag == "/u" && underlineDepth > 0) {
                    flush(i);
                    --underlineDepth;
                } else if (tag.starts_with("color=") && colorDepth < MAX_COLOR_DEPTH &&
                           (opened = parseHexColor(tag.substr(6), base))) {
                    flush(i);
                    colors[colorDepth++] = *opened;
                } else if (tag == "/color" && colorDepth > 0) {
                    flush(i);
                    --colorDepth;
                } else {
                    understood = false;
                }
                if (understood) {
                    i = close + 1;
                    runStart = i;
                    continue;
                }
            }
        }
        // After a '<' that opens nothing understood, only that character is passed over, so in "a
        // < b <b>c" the real tag is still found.
        ++i;
    }
    flush(text.size());
}

}  // namespace wh
