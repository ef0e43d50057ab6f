#pragma once

#include <string>
#include <vector>

#include "platform/core/fields.hpp"
#include "platform/render/rich_text.hpp"

namespace wh {

class RenderBackend;
struct CameraView;

enum class TextAnchor { Left, Center, Right };
WH_ENUM_NAMES(TextAnchor, {TextAnchor::Left, "Left"}, {TextAnchor::Center, "Center"}, {TextAnchor::Right, "Right"});

// World-space text (floating gold and score numbers). A small rich-text subset is understood:
// <b>...</b> and <color=#RRGGBB>...</color>. The colour's alpha fades the whole text. The text is centred
// vertically on the object's position; the anchor puts the position at the text's left, centre or right;
// lines are aligned the same way. The object's scale (y) sizes the text and its rotation about z turns it.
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
    // Submits one text draw per run of one look; `runs` is scratch space the caller keeps between frames.
    void draw(RenderBackend& backend, const CameraView& view, std::vector<RichTextRun>& runs);
};

}  // namespace wh
