#include "platform/render/draw_list.hpp"

#include <algorithm>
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

bool DrawList::sameCommand(std::size_t i, const DrawList& other, std::size_t j) const {
    const DrawCommand& a = commands_[i];
    const DrawCommand& b = other.commands_[j];
    if (a.kind != b.kind) return false;
    const auto same = [](const RectF& x, const RectF& y) {
        return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
    };
    switch (a.kind) {
        case DrawKind::Clear:
            return a.color == b.color;
        case DrawKind::Sprite: {
            const SpriteDraw& x = a.spriteDraw;
            const SpriteDraw& y = b.spriteDraw;
            return a.sprite == b.sprite && x.centre == y.centre && x.size == y.size && x.pivot == y.pivot &&
                   x.rotation == y.rotation && x.tint == y.tint && x.flipX == y.flipX && x.flipY == y.flipY &&
                   same(x.source, y.source);
        }
        case DrawKind::Rect:
            return same(a.rect, b.rect) && a.color == b.color;
        case DrawKind::Text: {
            const TextDraw& x = a.text;
            const TextDraw& y = b.text;
            return same(x.box, y.box) && x.pixelSize == y.pixelSize && x.color == y.color && x.bold == y.bold &&
                   x.wrap == y.wrap && x.horizontal == y.horizontal && x.vertical == y.vertical &&
                   x.rotation == y.rotation && textOf(a) == other.textOf(b);
        }
        case DrawKind::PushClip:
            return same(a.rect, b.rect);
        case DrawKind::PopClip:
            return true;
    }
    return false;
}

std::size_t DrawList::sharedStart(const DrawList& other) const {
    if (!begun_ || !other.begun_ || !(outputSize_ == other.outputSize_)) return 0;
    std::size_t shared = 0;
    int depth = 0;
    const std::size_t n = std::min(commands_.size(), other.commands_.size());
    for (std::size_t i = 0; i < n && sameCommand(i, other, i); ++i) {
        if (commands_[i].kind == DrawKind::PushClip) ++depth;
        if (commands_[i].kind == DrawKind::PopClip) --depth;
        if (depth == 0) shared = i + 1;
    }
    return shared;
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
