#pragma once

#include <vector>

#include "platform/core/operations.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"

namespace wh {

// The local game service's achievements view: an overlay layer listing every achievement, reached or
// not. It opens when the service is asked to show it and closes with its own button.
class AchievementsView : public Component {
  public:
    Ref<Canvas> canvas;
    std::vector<Ref<Text>> lines;
    Ref<Text> title;
    Ref<Text> closeLabel;

    void describe(Fields& f) override {
        f.ref("canvas", canvas);
        f.ref("lines", lines);
        f.ref("title", title);
        f.ref("closeLabel", closeLabel);
    }
    static void operations(Operations& o) { o.add("close", &AchievementsView::close); }

    void update() override;
    void close();
};

}  // namespace wh
