/*
 * Turns a recorded frame into JSON lines that can be read back one at a time. The output size goes
 * first, then the commands in submission order, so clip pushes and pops still enclose the same
 * draws. A line carries the fields that its kind of command uses. The list is only read, but the
 * sprites it points to must still be alive.
 */
#include "platform/render/draw_trace.hpp"

#include <nlohmann/json.hpp>

#include "platform/render/sprite.hpp"

namespace wh {

namespace {

// Four bare numbers in braces become a JSON array, because nlohmann makes an object only from
// pairs that start with a string: a rect at 1, 2 sized 3 by 4 gives [1.0,2.0,3.0,4.0].
nlohmann::json rect(const RectF& r) { return {r.x, r.y, r.w, r.h}; }
nlohmann::json color(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void writeDrawTrace(const DrawList& frame, std::ostream& out) {
    const Vec2 size = frame.outputSize();
    out << nlohmann::json{{"output", {size.x, size.y}}}.dump() << '\n';
    for (const DrawCommand& c : frame.commands()) {
        nlohmann::json line;
        switch (c.kind) {
            case DrawKind::Clear:
                line = {{"clear", color(c.color)}};
                break;
            case DrawKind::Sprite: {
                const SpriteDraw& d = c.spriteDraw;
                line = {{"sprite", c.sprite->file.string()},
                        {"vector", c.sprite->vector},
                        {"centre", {d.centre.x, d.centre.y}},
                        {"size", {d.size.x, d.size.y}},
                        {"pivot", {d.pivot.x, d.pivot.y}},
                        {"rotation", d.rotation},
                        {"tint", color(d.tint)},
                        {"flip", {d.flipX, d.flipY}},
                        {"source", rect(d.source)}};
                break;
            }
            case DrawKind::Rect:
                line = {{"rect", rect(c.rect)}, {"color", color(c.color)}};
                break;
            case DrawKind::Text: {
                const TextDraw& d = c.text;
                // The characters come from the frame's buffer, since the command's own view was
                // emptied on recording. dump escapes a line break inside them, so the command
                // still takes one line.
                line = {{"text", std::string(frame.textOf(c))},
                        {"box", rect(d.box)},
                        {"pixelSize", d.pixelSize},
                        {"color", color(d.color)},
                        {"bold", d.bold},
                        {"wrap", d.wrap},
                        {"align", {static_cast<int>(d.horizontal), static_cast<int>(d.vertical)}},
                        {"rotation", d.rotation}};
                break;
            }
            case DrawKind::PushClip:
                line = {{"pushClip", rect(c.rect)}};
                break;
            case DrawKind::PopClip:
                line = {{"popClip", true}};
                break;
        }
        out << line.dump() << '\n';
    }
}

}  // namespace wh
