/*
 * Stands in for a real renderer by giving sizes from arithmetic alone and by reading draws back
 * out of the last recorded frame. Text measuring needs no font, so its results depend only on the
 * arguments.
 */
#include "platform/render/null_render_backend.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.hpp"

namespace wh {

namespace {

// Code points, not bytes: "русский" is as wide as "Turkish" would be with one more letter.
int codePoints(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9, and only C3
    // counts.
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

Vec2 NullRenderBackend::outputSize() const {
    if (screen_) return {static_cast<float>(screen_->width()), static_cast<float>(screen_->height())};
    return size_;
}

Vec2 NullRenderBackend::measureText(std::string_view text, float pixelSize, bool /*bold*/, float maxWidth) {
    const float advance = 0.6f * pixelSize;
    float width = 0;
    int lines = 0;
    std::size_t start = 0;
    // The bound includes the end of the text, so an empty string measures one line high and a
    // trailing line break adds an empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const float w = static_cast<float>(codePoints(text.substr(start, end - start))) * advance;
        if (maxWidth > 0 && w > maxWidth) {
            // Wrapping ignores word boundaries: 10 characters at size 20 are 120 wide, and a
            // maxWidth of 50 makes ceil(2.4) = 3 lines, 50 wide and 60 high. Zero or less means no
            // limit.
            lines += static_cast<int>(std::ceil(w / maxWidth));
            width = std::max(width, maxWidth);
        } else {
            lines += 1;
            width = std::max(width, w);
        }
        start = end + 1;
    }
    return {width, static_cast<float>(lines) * pixelSize};
}

bool NullRenderBackend::saveScreenshot(const std::filesystem::path&) { return false; }

std::vector<NullRenderBackend::RecordedText> NullRenderBackend::texts() const {
    std::vector<RecordedText> out;
    // The characters are copied out, so the result does not depend on the frame's text buffer
    // afterwards.
    for (const DrawCommand& c : lastFrame().commands())
        if (c.kind == DrawKind::Text)
            out.push_back(
                {std::string(lastFrame().textOf(c)), c.text.box, c.text.pixelSize, c.text.color, c.text.bold});
    return out;
}

std::vector<NullRenderBackend::RecordedSprite> NullRenderBackend::sprites() const {
    std::vector<RecordedSprite> out;
    for (const DrawCommand& c : lastFrame().commands())
        if (c.kind == DrawKind::Sprite) out.push_back({c.sprite, c.spriteDraw});
    return out;
}

}  // namespace wh
