/*
 * Walks each canvas's object tree depth first and turns it into fill, sprite and text calls on the
 * render backend. The alpha, the deaf flag and the layout go down by value or by fresh
 * computation, so a panel group changes its own subtree and leaves its siblings alone. A plain
 * label goes out as one text draw, after its rim, while a rich label is split into runs that are
 * measured first and then placed one by one. The run buffer is a member shared by the labels in
 * turn, so its contents mean something only while one label is being drawn.
 */
#include "platform/ui/ui_renderer.hpp"

#include <algorithm>
#include <array>

#include "platform/core/world.hpp"
#include "platform/render/render_backend.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/panel_group.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_layout.hpp"

namespace wh {

namespace {

// A component that is present but switched off counts as absent, so callers have one null test to
// make.
template <class T>
T* enabledComponent(const GameObject& object) {
    T* c = object.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

Color times(Color c, Color tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

void drawImage(RenderBackend& backend, const Image& image, RectF rect, Color tint, float rotation) {
    if (image.color.a * tint.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
    RectF source{0, 0, 1, 1};
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // The rect and the source shrink together, so the art is cropped and not squeezed: an amount
    // of 0.25 on a rect 200 pixels wide leaves 50 pixels showing the left quarter.
    if (image.fillMethod == FillMethod::Horizontal) {
        // From the left.
        source.w = amount;
        rect.w *= amount;
    } else if (image.fillMethod == FillMethod::Vertical) {
        // From the bottom: the top of the art and of the rect are cut away (y runs down).
        source.y = 1 - amount;
        source.h = amount;
        // Moved before the height shrinks, because the offset needs the full height: y 100, height
        // 80 and amount 0.25 give y 160 and height 20, so the bottom edge stays at 180.
        rect.y += rect.h * (1 - amount);
        rect.h *= amount;
    }
    // Tested again because a fill amount of 0 has just emptied the rect.
    if (rect.w <= 0 || rect.h <= 0) return;
    const Color color = times(image.color, tint, 1);
    if (!image.sprite) {
        backend.fillRect(rect, color);
        return;
    }
    SpriteDraw d;
    d.centre = {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    d.size = {rect.w, rect.h};
    d.rotation = rotation;
    d.tint = color;
    d.source = source;
    backend.drawSprite(*image.sprite.get(), d);
}

// Relies on the enum counting row by row from the top left: value 5 gives column 5 % 3 = 2, right,
// and row 5 / 3 = 1, middle. A value above 8 would index past the vertical table, so the enum must
// keep to nine positions in this order.
void align(TextAlignment a, TextDraw& d) {
    const int i = static_cast<int>(a);
    static constexpr HorizontalAlign H[] = {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right};
    static constexpr VerticalAlign V[] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
    d.horizontal = H[i % 3];
    d.vertical = V[i / 3];
}

// Eight copies of a draw, offset round a circle, in the rim's colour: an outline that needs no second font.
void drawRim(RenderBackend& backend, TextDraw d, float width, Color rim) {
    // The square root of one half, so that the diagonal copies lie as far from the text as the
    // straight ones.
    static constexpr float DIAGONAL = 0.7071f;
    static constexpr Vec2 DIRECTIONS[] = {{1, 0},
                                          {-1, 0},
                                          {0, 1},
                                          {0, -1},
                                          {DIAGONAL, DIAGONAL},
                                          {-DIAGONAL, DIAGONAL},
                                          {DIAGONAL, -DIAGONAL},
                                          {-DIAGONAL, -DIAGONAL}};
    // The starting box is kept because d.box is overwritten each round; offsetting d.box itself
    // would let the steps add up.
    const RectF box = d.box;
    d.color = rim;
    for (const Vec2 dir : DIRECTIONS) {
        d.box = {box.x + dir.x * width, box.y + dir.y * width, box.w, box.h};
        backend.drawText(d);
    }
}

// A label of runs with their own looks: measured run by run, laid out line by line inside the box by the
// label's alignment, each run drawn on its own; underlined runs get a bar under their letters.
void drawRichText(RenderBackend& backend, const TextDraw& whole, float rimWidth, Color rim,
                  std::vector<RichTextRun>& runs) {
    parseRichText(whole.text, whole.color, whole.bold, runs);
    if (runs.empty()) return;
    constexpr std::size_t MAX_LINES = 8;
    std::array<float, MAX_LINES> lineWidths{};
    std::size_t lines = 0;
    float lineHeight = 0;
    for (RichTextRun& run : runs) {
        // Lines beyond the eighth are folded into the last one, which keeps the index inside the
        // fixed arrays; their runs then continue to the right of the text already there.
        run.line = std::min(run.line, static_cast<int>(MAX_LINES) - 1);
        const Vec2 m = backend.measureText(run.text, whole.pixelSize, run.bold, 0);
        run.width = m.x;
        // The tallest run sets one height for all lines, so the lines are evenly spaced.
        lineHeight = std::max(lineHeight, m.y);
        lineWidths[static_cast<std::size_t>(run.line)] += run.width;
        lines = std::max(lines, static_cast<std::size_t>(run.line) + 1);
    }
    const float share = whole.horizontal == HorizontalAlign::Left     ? 0.0f
                        : whole.horizontal == HorizontalAlign::Center ? 0.5f
                                                                      : 1.0f;
    const float vshare = whole.vertical == VerticalAlign::Top      ? 0.0f
                         : whole.vertical == VerticalAlign::Middle ? 0.5f
                                                                   : 1.0f;
    // Two lines of 20 in a box 100 high leave 60 free, so a middle alignment starts 30 below the
    // box's top.
    const float top = whole.box.y + vshare * (whole.box.h - lineHeight * static_cast<float>(lines));
    // How far each line is filled so far; the next run on that line starts there.
    std::array<float, MAX_LINES> pen{};
    for (const RichTextRun& run : runs) {
        const auto l = static_cast<std::size_t>(run.line);
        TextDraw d = whole;
        d.text = run.text;
        d.box = {whole.box.x + share * (whole.box.w - lineWidths[l]) + pen[l], top + lineHeight * static_cast<float>(l),
                 run.width, lineHeight};
        pen[l] += run.width;
        d.color = run.color;
        d.bold = run.bold;
        // The box is only as wide as the run was measured, so wrapping has to be off or a small
        // rounding difference could break the run.
        d.wrap = false;
        d.horizontal = HorizontalAlign::Center;
        d.vertical = VerticalAlign::Middle;
        if (rimWidth > 0) drawRim(backend, d, rimWidth, rim);
        if (run.underline) {
            // Below the baseline, as thick as a bold stroke, with the rim round it too.
            const float thick = std::max(2.0f, whole.pixelSize * 0.08f);
            const RectF bar{d.box.x, d.box.y + lineHeight * 0.86f, d.box.w, thick};
            if (rimWidth > 0)
                backend.fillRect({bar.x - rimWidth, bar.y - rimWidth, bar.w + 2 * rimWidth, bar.h + 2 * rimWidth}, rim);
            backend.fillRect(bar, run.color);
        }
        backend.drawText(d);
    }
}

void drawText(RenderBackend& backend, Text& text, RectF rect, float pixelsPerUnit, float alpha, float rotation,
              std::vector<RichTextRun>& runs) {
    if (text.text.empty() || text.color.a * alpha <= 0 || rect.w <= 0 || rect.h <= 0) return;
    TextDraw d;
    d.text = text.text;
    d.box = rect;
    d.pixelSize = text.fittedPixelSize(backend, text.fontSize * pixelsPerUnit, {rect.w, rect.h});
    d.color = times(text.color, {1, 1, 1, 1}, alpha);
    d.bold = text.bold;
    // Rich labels take their line numbers from the parser and are placed by them, so the backend
    // must not break them again.
    d.wrap = text.wrap && !text.richText;
    d.rotation = rotation;
    align(text.alignment, d);
    // A transparent outline gives width 0, which the later steps read as no rim. The width is in
    // canvas units: 2 at 1.5 pixels per unit is 3 pixels.
    const float rimWidth = text.outlineColor.a > 0 ? text.outlineWidth * pixelsPerUnit : 0.0f;
    const Color rim = times(text.outlineColor, {1, 1, 1, 1}, alpha);
    if (text.richText) return drawRichText(backend, d, rimWidth, rim, runs);
    // The rim goes first, so that the letters lie over it.
    if (rimWidth > 0) drawRim(backend, d, rimWidth, rim);
    backend.drawText(d);
}

}  // namespace

void UiRenderer::draw(RenderBackend& backend, const std::vector<Canvas*>& canvases) {
    // Each canvas starts at full alpha and not deaf, so a canvas nested under a faded group does
    // not inherit that group's state.
    for (Canvas* canvas : canvases) drawElement(backend, canvas->gameObject(), canvasLayout(*canvas), 1, false);
}

void UiRenderer::drawElement(RenderBackend& backend, GameObject& object, const UiLayout& layout, float alpha,
                             bool deaf) {
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    if (const auto* group = enabledComponent<PanelGroup>(object)) {
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. The deaf flag, once set, stays set
        // for the whole subtree.
        alpha *= group->alpha;
        deaf = deaf || !group->interactable;
    }
    // Nothing below can bring back an alpha of 0, since groups further down only multiply it, so
    // the subtree is skipped.
    if (alpha <= 0) return;

    const RectF rect = layout.screenRect();
    const float rotation = object.getComponent<Canvas>() ? 0.0f : object.transform().rotationZ();
    if (const Image* image = enabledComponent<Image>(object)) {
        Color tint{1, 1, 1, alpha};
        if (const Button* button = enabledComponent<Button>(object)) {
            // Deaf is tested before pressed, so a button that is still held when its group stops
            // being interactable shows the disabled tint.
            const Color t = deaf || !button->interactable ? button->disabledTint
                            : button->pressed()           ? button->pressedTint
                                                          : Color{};
            tint = times(tint, t, 1);
        }
        drawImage(backend, *image, rect, tint, rotation);
    }
    if (Text* text = enabledComponent<Text>(object))
        drawText(backend, *text, rect, layout.pixelsPerUnit(), alpha, rotation, runs_);

    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        if (c.getComponent<Canvas>()) continue;  // drawn in its own turn
        drawElement(backend, c, childLayout(layout, c), alpha, deaf);
    }
}

}  // namespace wh
