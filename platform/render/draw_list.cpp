#include "platform/render/draw_list.hpp"

#include <bit>
#include <cstring>

namespace wh {

namespace {

constexpr std::uint64_t HASH_SEED = 0x9e3779b97f4a7c15ull;
constexpr std::uint64_t HASH_MULTIPLIER = 0xbf58476d1ce4e5b9ull;

// std::bit_cast, which the browser build's standard library does not have yet.
std::uint32_t floatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

// One xor, one odd multiply and one rotation per word: each is a bijection of the running state, so a
// frame that differs from another in a single word (one sprite moved by one ulp) always gets a different
// signature, and the rotation carries high bits down where the multiply alone would not. A few
// nanoseconds a word, which matters at hundreds of draws a frame.
void DrawList::mix(std::uint64_t value) { hash_ = std::rotl((hash_ ^ value) * HASH_MULTIPLIER, 29); }

void DrawList::mix(float a, float b) { mix(std::uint64_t{floatBits(a)} | (std::uint64_t{floatBits(b)} << 32)); }

void DrawList::begin(Color clear, Vec2 outputSize) {
    commands_.clear();
    texts_.clear();
    hash_ = HASH_SEED;
    begun_ = true;
    outputSize_ = outputSize;
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawKind::Clear;
    c.color = clear;
    mix(std::uint64_t{static_cast<std::uint8_t>(DrawKind::Clear)});
    mix(clear);
    mix(outputSize);
}

void DrawList::sprite(const Sprite& sprite, const SpriteDraw& draw) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawKind::Sprite;
    c.sprite = &sprite;
    c.spriteDraw = draw;
    // Art is cached per world and never freed while it draws, so its address names it.
    mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&sprite)) ^
        (std::uint64_t{static_cast<std::uint8_t>(DrawKind::Sprite)} << 56));
    mix(draw.centre), mix(draw.size), mix(draw.pivot), mix(draw.tint), mix(draw.source);
    mix(draw.rotation, (draw.flipX ? 1.0f : 0.0f) + (draw.flipY ? 2.0f : 0.0f));
}

void DrawList::rect(const RectF& rect, Color color) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawKind::Rect;
    c.rect = rect;
    c.color = color;
    mix(std::uint64_t{static_cast<std::uint8_t>(DrawKind::Rect)});
    mix(rect), mix(color);
}

void DrawList::text(const TextDraw& draw) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawKind::Text;
    c.text = draw;
    c.text.text = {};
    c.textOffset = static_cast<std::uint32_t>(texts_.size());
    c.textLength = static_cast<std::uint32_t>(draw.text.size());
    texts_.append(draw.text);
    mix(std::uint64_t{static_cast<std::uint8_t>(DrawKind::Text)});
    // FNV-1a over the characters, then folded in with the rest.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char ch : draw.text) h = (h ^ ch) * 0x100000001b3ull;
    mix(h), mix(std::uint64_t{draw.text.size()});
    mix(draw.box), mix(draw.pixelSize, draw.rotation), mix(draw.color);
    mix(std::uint64_t{(draw.bold ? 1u : 0u) | (draw.wrap ? 2u : 0u) | (static_cast<unsigned>(draw.horizontal) << 2) |
                      (static_cast<unsigned>(draw.vertical) << 4)});
}

void DrawList::pushClip(const RectF& rect) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawKind::PushClip;
    c.rect = rect;
    mix(std::uint64_t{static_cast<std::uint8_t>(DrawKind::PushClip)});
    mix(rect);
}

void DrawList::popClip() {
    commands_.emplace_back().kind = DrawKind::PopClip;
    mix(std::uint64_t{static_cast<std::uint8_t>(DrawKind::PopClip)});
}

void DrawList::reset() {
    commands_.clear();
    texts_.clear();
    hash_ = 0;
    begun_ = false;
}

void DrawList::swap(DrawList& other) noexcept {
    commands_.swap(other.commands_);
    texts_.swap(other.texts_);
    std::swap(hash_, other.hash_);
    std::swap(outputSize_, other.outputSize_);
    std::swap(begun_, other.begun_);
}

}  // namespace wh
