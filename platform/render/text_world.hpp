#pragma once

#include <string>

#include "platform/core/fields.hpp"

namespace wh {

enum class TextAnchor { Left, Center, Right };
WH_ENUM_NAMES(TextAnchor, {TextAnchor::Left, "Left"}, {TextAnchor::Center, "Center"}, {TextAnchor::Right, "Right"});

// World-space text (floating gold and score numbers). A small rich-text subset is understood:
// <b>...</b> and <color=#RRGGBB>...</color>. The colour's alpha fades the whole text.
class TextWorld : public Component {
  public:
    std::string text;
    Color color;
    float characterSize = 0.5f;  // line height in world units
    int sortingOrder = 100;
    bool bold = false;
    TextAnchor anchor = TextAnchor::Center;

    void describe(Fields& f) override {
        f.value("text", text);
        f.value("color", color);
        f.value("characterSize", characterSize);
        f.value("sortingOrder", sortingOrder);
        f.value("bold", bold);
        f.value("anchor", anchor);
    }
};

}  // namespace wh
