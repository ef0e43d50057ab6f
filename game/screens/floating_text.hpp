#pragma once

#include "platform/core/operations.hpp"
#include "platform/render/text_world.hpp"

namespace wh {

// A text that rises and vanishes: the gold of a kill (world-space, fading in its second half) or the points
// of a word (screen text, which only rises).
class FloatingText : public Component {
  public:
    float speed = 1;
    float destroyTime = 1;
    float destroyTimer = 0;
    Ref<TextWorld> textWorld;
    bool isTextWorld = false;

    void describe(Fields& f) override {
        f.value("speed", speed);
        f.value("destroyTime", destroyTime);
        f.value("destroyTimer", destroyTimer);
        f.ref("textWorld", textWorld);
        f.value("isTextWorld", isTextWorld);
    }
    void start() override;
    void update() override;

  private:
    void keepClear();
};

}  // namespace wh
