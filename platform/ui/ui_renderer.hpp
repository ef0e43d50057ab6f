#pragma once

#include <vector>

#include "platform/render/rich_text.hpp"

namespace wh {

class Canvas;
class GameObject;
class RenderBackend;
struct UiLayout;

// Draws canvases through the render backend: each element's Image, then its Text, then its children, so
// children lie over their parents and later siblings over earlier ones. Panel groups fade everything below
// them; buttons tint their Image while pressed or deaf.
class UiRenderer {
  public:
    // The canvases back to front.
    void draw(RenderBackend& backend, const std::vector<Canvas*>& canvases);

  private:
    void drawElement(RenderBackend& backend, GameObject& object, const UiLayout& layout, float alpha, bool deaf);

    std::vector<RichTextRun> runs_;  // kept, so rich labels parse without allocating
};

}  // namespace wh
