#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace wh {

// Keys the game asks about. Typed text never comes from these: it arrives as text.
enum class KeyCode : std::uint8_t {
    None,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Escape,
    Return,
    Backspace,
    Space,
    Count
};

// "1".."9", "0", "Escape", "Return", "Backspace", "Space" or a letter, either case; None when unknown.
KeyCode keyCodeFromName(std::string_view name);
// The character a printable key types on a plain keyboard ("a", "1"), or empty.
std::string_view keyCharacter(KeyCode key);

struct PointerEvent {
    enum class Phase : std::uint8_t { Press, Release };
    Phase phase = Phase::Press;
    Vec2 position;  // screen pixels, origin top left, y down
    int pointerId = 0;
};

// What the devices (or a script) delivered since the last frame, in order.
class InputQueue {
  public:
    void addText(std::string_view utf8) { text_.append(utf8); }
    void addKey(KeyCode key) { keys_.push_back(key); }
    void addPointer(PointerEvent event) { pointers_.push_back(event); }
    bool empty() const { return text_.empty() && keys_.empty() && pointers_.empty(); }
    // What is pending, for a recorder; and a way to drop it, for a player that brings its own.
    const std::string& text() const { return text_; }
    const std::vector<KeyCode>& keys() const { return keys_; }
    const std::vector<PointerEvent>& pointers() const { return pointers_; }
    void clear() {
        text_.clear();
        keys_.clear();
        pointers_.clear();
    }

  private:
    friend class Input;
    std::string text_;
    std::vector<KeyCode> keys_;
    std::vector<PointerEvent> pointers_;
};

class World;

// Sees every frame's input as it arrives, before the frame takes it: a recorder keeps it, a player replaces
// it (and the frame time) with what it recorded. It sits in the world, so every runner gets it.
class InputTap {
  public:
    virtual ~InputTap() = default;
    virtual void beforeFrame(World& world, float& unscaledDelta, InputQueue& pending) = 0;
};

// This frame's input: typed text (UTF-8, everything typed since the last frame), keys that went down and
// pointer presses and releases. Swapped in from the queue at the start of the frame, so a steady frame
// reuses the same buffers.
class Input {
  public:
    const std::string& inputString() const { return text_; }
    bool getKeyDown(KeyCode key) const { return keysDown_.test(static_cast<std::size_t>(key)); }
    bool anyKeyDown() const { return keysDown_.any(); }
    const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }

    // The typed text arrives composed (NFC), whatever the device sent: what a dead key or an input method
    // splits into a letter and a combining accent is one letter for the game.
    void beginFrame(InputQueue& pending) {
        text_.swap(pending.text_);
        pending.text_.clear();
        composeText();
        keysDown_.reset();
        for (KeyCode k : pending.keys_) keysDown_.set(static_cast<std::size_t>(k));
        pending.keys_.clear();
        pointers_.swap(pending.pointers_);
        pending.pointers_.clear();
    }

  private:
    void composeText();

    std::string text_;
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> keysDown_;
    std::vector<PointerEvent> pointers_;
};

}  // namespace wh
