/*
 * Lays out a rich text around its object's position and submits its runs one by one. A first pass
 * over the runs measures them and adds up line widths; a second places each run from those sums,
 * so it cannot start until every run is measured. Offsets are worked out unrotated, relative to
 * the position, and turned last.
 */
#include "platform/render/text_world.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_backend.hpp"

namespace wh {

namespace {

constexpr int MAX_LINES = 32;

float anchorShare(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::Left:
            return 0;
        case TextAnchor::Center:
            return 0.5f;
        case TextAnchor::Right:
            return 1;
    }
    // Reached only by a value outside the enum, which is treated as centred.
    return 0.5f;
}

// Turns an offset on screen (y down) counter-clockwise as seen, by the given degrees.
Vec2 turnOnScreen(Vec2 v, float degrees) {
    const float r = degrees * DEG_TO_RAD;
    const float c = std::cos(r), s = std::sin(r);
    // With y down, 90 degrees takes (1, 0) to (0, -1), which is upwards on screen.
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

}  // namespace

void TextWorld::draw(RenderBackend& backend, const CameraView& view, std::vector<RichTextRun>& runs) {
    if (text.empty() || color.a <= 0 || view.pixelsPerUnit <= 0) return;
    const Transform& t = transform();
    const float lineHeight = characterSize * std::abs(t.lossyScale().y) * view.pixelsPerUnit;
    if (lineHeight < 1) return;

    parseRichText(text, color, bold, runs);
    if (runs.empty()) return;
    std::array<float, MAX_LINES> lineWidths{};
    int lines = 0;
    for (RichTextRun& run : runs) {
        run.line = std::min(run.line, MAX_LINES - 1);
        run.width = backend.measureText(run.text, lineHeight, run.bold, 0).x;
        lineWidths[static_cast<std::size_t>(run.line)] += run.width;
        lines = std::max(lines, run.line + 1);
    }
    float blockWidth = 0;
    for (int l = 0; l < lines; ++l) blockWidth = std::max(blockWidth, lineWidths[static_cast<std::size_t>(l)]);

    const float share = anchorShare(anchor);
    const float blockLeft = -share * blockWidth;
    const float blockTop = -0.5f * lineHeight * static_cast<float>(lines);
    const float rotation = t.rotationZ();
    const Vec2 origin = view.toScreen(t.position());

    std::array<float, MAX_LINES> pen{};
    for (const RichTextRun& run : runs) {
        if (run.color.a <= 0) continue;
        const auto l = static_cast<std::size_t>(run.line);
        // Shares out the slack of a shorter line. Anchored right (share 1) with a block 100 wide
        // and a line of 60, it starts at -100 + 40 = -60 and ends at the position.
        const float left = blockLeft + share * (blockWidth - lineWidths[l]) + pen[l];
        pen[l] += run.width;
        const float top = blockTop + lineHeight * static_cast<float>(run.line);
        // Each run turns about its own centre, so its centre is placed where the turned block puts it.
        const Vec2 centre = origin + turnOnScreen({left + run.width * 0.5f, top + lineHeight * 0.5f}, rotation);
        TextDraw d;
        d.text = run.text;
        d.box = {centre.x - run.width * 0.5f, centre.y - lineHeight * 0.5f, run.width, lineHeight};
        d.pixelSize = lineHeight;
        d.color = run.color;
        d.bold = run.bold;
        // The box is exactly as wide as the measured run, so wrapping could only break it through
        // rounding.
        d.wrap = false;
        d.horizontal = HorizontalAlign::Center;
        d.vertical = VerticalAlign::Middle;
        d.rotation = rotation;
        backend.drawText(d);
    }
}

}  // namespace wh
