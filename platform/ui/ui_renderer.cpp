#include "platform/ui/ui_renderer.hpp"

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
    if (image.fillMethod == FillMethod::Horizontal) {
        // From the left.
        source.w = amount;
        rect.w *= amount;
    } else if (image.fillMethod == FillMethod::Vertical) {
        // From the bottom: the top of the art and of the rect are cut away (y runs down).
        source.y = 1 - amount;
        source.h = amount;
        rect.y += rect.h * (1 - amount);
        rect.h *= amount;
    }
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

void align(TextAlignment a, TextDraw& d) {
    const int i = static_cast<int>(a);
    static constexpr HorizontalAlign H[] = {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right};
    static constexpr VerticalAlign V[] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
    d.horizontal = H[i % 3];
    d.vertical = V[i / 3];
}

void drawText(RenderBackend& backend, Text& text, RectF rect, float pixelsPerUnit, float alpha, float rotation) {
    if (text.text.empty() || text.color.a * alpha <= 0 || rect.w <= 0 || rect.h <= 0) return;
    TextDraw d;
    d.text = text.text;
    d.box = rect;
    d.pixelSize = text.fittedPixelSize(backend, text.fontSize * pixelsPerUnit, {rect.w, rect.h});
    d.color = times(text.color, {1, 1, 1, 1}, alpha);
    d.bold = text.bold;
    d.wrap = text.wrap;
    d.rotation = rotation;
    align(text.alignment, d);
    backend.drawText(d);
}

}  // namespace

void UiRenderer::draw(RenderBackend& backend, const std::vector<Canvas*>& canvases) {
    for (Canvas* canvas : canvases) drawElement(backend, canvas->gameObject(), canvasLayout(*canvas), 1, false);
}

void UiRenderer::drawElement(RenderBackend& backend, GameObject& object, const UiLayout& layout, float alpha,
                             bool deaf) {
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    if (const auto* group = enabledComponent<PanelGroup>(object)) {
        alpha *= group->alpha;
        deaf = deaf || !group->interactable;
    }
    if (alpha <= 0) return;

    const RectF rect = layout.screenRect();
    const float rotation = object.getComponent<Canvas>() ? 0.0f : object.transform().rotationZ();
    if (const Image* image = enabledComponent<Image>(object)) {
        Color tint{1, 1, 1, alpha};
        if (const Button* button = enabledComponent<Button>(object)) {
            const Color t = deaf || !button->interactable ? button->disabledTint
                            : button->pressed()           ? button->pressedTint
                                                          : Color{};
            tint = times(tint, t, 1);
        }
        drawImage(backend, *image, rect, tint, rotation);
    }
    if (Text* text = enabledComponent<Text>(object))
        drawText(backend, *text, rect, layout.pixelsPerUnit(), alpha, rotation);

    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        if (c.getComponent<Canvas>()) continue;  // drawn in its own turn
        drawElement(backend, c, childLayout(layout, c), alpha, deaf);
    }
}

}  // namespace wh
