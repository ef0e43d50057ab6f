#pragma once

#include <string>

#include "platform/core/fields.hpp"

namespace wh {

class RenderBackend;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
WH_ENUM_NAMES(TextAlignment, {TextAlignment::UpperLeft, "UpperLeft"}, {TextAlignment::UpperCenter, "UpperCenter"},
              {TextAlignment::UpperRight, "UpperRight"}, {TextAlignment::MiddleLeft, "MiddleLeft"},
              {TextAlignment::MiddleCenter, "MiddleCenter"}, {TextAlignment::MiddleRight, "MiddleRight"},
              {TextAlignment::LowerLeft, "LowerLeft"}, {TextAlignment::LowerCenter, "LowerCenter"},
              {TextAlignment::LowerRight, "LowerRight"});

// A UI label inside its rect: one font that covers Latin, Turkish and Cyrillic; "\n" breaks lines and
// long lines wrap at the rect's width when `wrap` is set.
class Text : public Component {
  public:
    std::string text;
    float fontSize = 48;  // canvas units
    Color color{0.1f, 0.1f, 0.1f, 1};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    // Shrinks the font (down to half) when the text would not fit its rect.
    bool bestFit = true;
    // A rim of this colour and width (canvas units) around every glyph keeps a label readable over any
    // backdrop, bright sky or night alike. No rim while the width is 0 or the colour is transparent.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    // The text carries <b>, <u> and <color=#RRGGBB> tags (one look per run: a word whose typed letters
    // differ from the rest); such a label does not wrap.
    bool richText = false;

    void describe(Fields& f) override {
        f.value("text", text);
        f.value("fontSize", fontSize);
        f.value("color", color);
        f.value("alignment", alignment);
        f.value("wrap", wrap);
        f.value("bold", bold);
        f.value("bestFit", bestFit);
        f.value("outlineColor", outlineColor);
        f.value("outlineWidth", outlineWidth);
        f.value("richText", richText);
    }

    // The line height to draw at in a box of that size (pixels): the full size, or with best fit the largest
    // size down to half that lets the text fit. A still label is measured once, not every frame.
    float fittedPixelSize(RenderBackend& backend, float pixelSize, Vec2 box);

  private:
    struct Fit {
        std::string text;
        float pixelSize = -1;
        Vec2 box;
        bool bold = false;
        bool wrap = false;
        float result = 0;
    };
    Fit fit_;
};

}  // namespace wh
