#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render_backend.hpp"

namespace wh {

enum class DrawKind : std::uint8_t { Clear, Sprite, Rect, Text, PushClip, PopClip };

// One recorded drawing call. Text commands keep their characters in the list's own buffer, so a frame can
// be compared with the last one and replayed after the components that submitted it have changed.
struct DrawCommand {
    DrawKind kind = DrawKind::Clear;
    const Sprite* sprite = nullptr;  // Sprite
    SpriteDraw spriteDraw;           // Sprite
    RectF rect;                      // Rect, PushClip
    Color color;                     // Clear, Rect
    TextDraw text;                   // Text; its view is empty here, see DrawList::textDraw
    std::uint32_t textOffset = 0;
    std::uint32_t textLength = 0;
};

// A frame's drawing calls in submission order, with a running hash of everything that was submitted: two
// frames with the same signature look the same, so the second need not be drawn. Buffers keep their
// capacity across frames, so a steady frame records without allocating.
class DrawList {
  public:
    void begin(Color clear, Vec2 outputSize);
    void sprite(const Sprite& sprite, const SpriteDraw& draw);
    void rect(const RectF& rect, Color color);
    void text(const TextDraw& draw);
    void pushClip(const RectF& rect);
    void popClip();

    std::uint64_t signature() const { return hash_; }
    bool begun() const { return begun_; }
    Vec2 outputSize() const { return outputSize_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::string_view textOf(const DrawCommand& command) const {
        return std::string_view(texts_).substr(command.textOffset, command.textLength);
    }
    // The command's TextDraw with its text pointing into this list.
    TextDraw textDraw(const DrawCommand& command) const {
        TextDraw d = command.text;
        d.text = textOf(command);
        return d;
    }
    void swap(DrawList& other) noexcept;
    // Command i of this list draws exactly what command j of the other does (texts by their characters).
    bool sameCommand(std::size_t i, const DrawList& other, std::size_t j) const;
    // How many first commands the two lists share, cut back to where no clip is pushed.
    std::size_t sharedStart(const DrawList& other) const;
    // Empty and not begun, keeping the buffers' capacity.
    void reset();

  private:
    void mix(std::uint64_t value);
    void mix(float a, float b);
    void mix(Vec2 v) { mix(v.x, v.y); }
    void mix(const RectF& r) { mix(r.x, r.y), mix(r.w, r.h); }
    void mix(Color c) { mix(c.r, c.g), mix(c.b, c.a); }

    std::vector<DrawCommand> commands_;
    std::string texts_;
    std::uint64_t hash_ = 0;
    Vec2 outputSize_;
    bool begun_ = false;
};

}  // namespace wh
