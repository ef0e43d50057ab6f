/*
 * Gathers a frame's calls in current_ and settles in endFrame() alone whether present() runs; the
 * list then becomes last_, shown or skipped, as the two trade places for the next frame.
 */
#include "platform/render/recording_backend.hpp"

namespace wh {

void RecordingBackend::beginFrame(Color clear) { current_.begin(clear, outputSize()); }

void RecordingBackend::drawSprite(const Sprite& sprite, const SpriteDraw& draw) {
    ++stats_.spriteDraws;
    current_.sprite(sprite, draw);
}

void RecordingBackend::fillRect(const RectF& rect, Color color) { current_.rect(rect, color); }

void RecordingBackend::drawText(const TextDraw& draw) {
    if (draw.text.empty()) return;
    ++stats_.textDraws;
    current_.text(draw);
}

void RecordingBackend::pushClip(const RectF& rect) { current_.pushClip(rect); }

void RecordingBackend::popClip() { current_.popClip(); }

bool RecordingBackend::showsLastFrame() const {
    // The sizes are compared too, since a resized output no longer shows the frame as it was
    // drawn.
    return shownValid_ && last_.begun() && last_.signature() == shownSignature_ && last_.outputSize() == outputSize();
}

void RecordingBackend::endFrame() {
    // A frame nobody began (no render stage ran) is an empty one on a black screen.
    if (!current_.begun()) current_.begin(Color{0, 0, 0, 1}, outputSize());
    if (shownValid_ && current_.signature() == shownSignature_) {
        ++stats_.skippedFrames;
    } else {
        present(current_);
        ++stats_.frames;
        shownSignature_ = current_.signature();
        shownValid_ = true;
    }
    // Comes after present(), during which last_ still holds the frame before: SdlRenderBackend
    // compares the two there to find what stood still.
    current_.swap(last_);
    current_.reset();
}

}  // namespace wh
