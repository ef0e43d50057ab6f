/*
 * Edits a UTF-8 string from the world's typed input and mirrors it into a child label. An update
 * applies the input in order, counting and erasing by code point rather than by byte. The label is
 * refreshed even without focus, so text set from elsewhere shows as well.
 */
#include "platform/ui/input_field.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/ui/text.hpp"

namespace wh {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Drops trailing continuation bytes, then the lead byte, so a two-byte letter such as C3 A9 goes
// in one call. An empty string stays empty.
void removeLastCodePoint(std::string& s) {
    while (!s.empty() && isContinuationByte(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte, so nothing stalls).
std::size_t sequenceLength(char lead) {
    const auto b = static_cast<unsigned char>(lead);
    if (b >= 0xF0 && b < 0xF8) return 4;
    if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
    if (b >= 0xC0) return 2;
    return 1;
}

std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (char c : s)
        if (!isContinuationByte(c)) ++n;
    return n;
}

}  // namespace

void InputField::update() {
    if (focused_ && interactable) {
        const std::string& typed = world().input().inputString();
        bool erased = false;
        std::size_t count = codePoints(text);
        for (std::size_t i = 0; i < typed.size() && focused_;) {
            const char c = typed[i];
            // A sequence cut short at the end of the input counts only the bytes that are there.
            const std::size_t length = std::min(sequenceLength(c), typed.size() - i);
            if (c == '\b') {
                removeLastCodePoint(text);
                erased = true;
                if (count > 0) --count;
            } else if (c == '\n' || c == '\r') {
                // Losing focus also ends the loop, so characters after the line break are dropped.
                blur();
            } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F &&
                       (characterLimit <= 0 || count < static_cast<std::size_t>(characterLimit))) {
                // Past the limit a sequence is skipped whole, never split. An earlier backspace in
                // the same input lowers the count and makes room again.
                text.append(typed, i, length);
                ++count;
            }
            i += length;
        }
        // Some devices send the key alone, some also a backspace character: erase once either way.
        if (focused_ && !erased && world().input().getKeyDown(KeyCode::Backspace)) removeLastCodePoint(text);
        if (world().input().getKeyDown(KeyCode::Return)) blur();
    }
    showText();
}

void InputField::showText() {
    if (!label_) label_.reset(gameObject().getComponentInChildren<Text>(true));
    if (Text* label = label_.get(); label && label->text != text) label->text = text;
}

}  // namespace wh
