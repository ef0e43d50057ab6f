/*
 * Cleans up a frame's typed text and maps keys from names and to characters. Both mappings do
 * arithmetic on KeyCode, so Digit0 to Digit9 and A to Z must stay contiguous and in order.
 */
#include "platform/input/input.hpp"

#include <cctype>

#include "platform/services/text.hpp"

namespace wh {

namespace {
// Equal sizes are settled first, which keeps b[i] in range.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

// ASCII is already NFC, so text is converted only when a byte of 0x80 or above turns up.
void Input::composeText() {
    for (const char c : text_)
        if (static_cast<unsigned char>(c) >= 0x80) {
            text_ = toNfc(text_);
            // The assignment invalidated the loop's iterators, and the whole string is done.
            return;
        }
}

KeyCode keyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (c - '0'));
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // 'C' becomes 'c', two past 'a', which gives KeyCode::C.
        if (lower >= 'a' && lower <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (lower - 'a'));
    }
    if (equalsIgnoringCase(name, "Escape")) return KeyCode::Escape;
    if (equalsIgnoringCase(name, "Return")) return KeyCode::Return;
    if (equalsIgnoringCase(name, "Backspace")) return KeyCode::Backspace;
    if (equalsIgnoringCase(name, "Space")) return KeyCode::Space;
    return KeyCode::None;
}

// The view points into static storage and outlives the call, but no terminator follows a digit or
// letter: go by its size.
std::string_view keyCharacter(KeyCode key) {
    static constexpr std::string_view DIGITS = "0123456789";
    static constexpr std::string_view LETTERS = "abcdefghijklmnopqrstuvwxyz";
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(KeyCode::Digit0) && k <= static_cast<int>(KeyCode::Digit9))
        return DIGITS.substr(static_cast<std::size_t>(k - static_cast<int>(KeyCode::Digit0)), 1);
    if (k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::Z))
        return LETTERS.substr(static_cast<std::size_t>(k - static_cast<int>(KeyCode::A)), 1);
    if (key == KeyCode::Space) return " ";
    return {};
}

}  // namespace wh
