#include "platform/ui/text.hpp"

#include "platform/render/render_backend.hpp"
#include "platform/render/rich_text.hpp"

namespace wh {

namespace {

constexpr int FIT_STEPS = 6;       // halves the search interval; finer than a pixel for any sensible size
constexpr float FIT_SLACK = 0.5f;  // measurements round to pixels

bool fits(RenderBackend& backend, const std::string& text, float size, bool bold, bool wrap, Vec2 box) {
    const Vec2 m = backend.measureText(text, size, bold, wrap ? box.x : 0);
    return m.x <= box.x + FIT_SLACK && m.y <= box.y + FIT_SLACK;
}

// What a rich label shows, tags removed, for measuring: bold runs are measured as regular ones, which the
// slack of the fit covers for the one-word labels that use tags.
std::string shownText(const std::string& text) {
    std::vector<RichTextRun> runs;
    parseRichText(text, {}, false, runs);
    std::string plain;
    int line = 0;
    for (const RichTextRun& run : runs) {
        for (; line < run.line; ++line) plain += '\n';
        plain += run.text;
    }
    return plain;
}

}  // namespace

float Text::fittedPixelSize(RenderBackend& backend, float pixelSize, Vec2 box) {
    if (!bestFit || text.empty()) return pixelSize;
    if (fit_.pixelSize == pixelSize && fit_.box == box && fit_.bold == bold && fit_.wrap == wrap && fit_.text == text)
        return fit_.result;
    float result = pixelSize;
    const std::string measured = richText ? shownText(text) : std::string();
    const std::string& shown = richText ? measured : text;
    const bool wraps = wrap && !richText;
    if (!fits(backend, shown, pixelSize, bold, wraps, box)) {
        float low = pixelSize * 0.5f;
        float high = pixelSize;
        if (fits(backend, shown, low, bold, wraps, box)) {
            for (int i = 0; i < FIT_STEPS; ++i) {
                const float mid = (low + high) * 0.5f;
                (fits(backend, shown, mid, bold, wraps, box) ? low : high) = mid;
            }
        }
        result = low;
    }
    fit_.text = text;  // reuses the buffer's capacity once it has grown
    fit_.pixelSize = pixelSize;
    fit_.box = box;
    fit_.bold = bold;
    fit_.wrap = wrap;
    fit_.result = result;
    return result;
}

}  // namespace wh
