#include "game/screens/floating_text.hpp"

#include "platform/core/world.hpp"
#include "platform/ui/text.hpp"

namespace wh {

void FloatingText::start() {
    if (getComponent<Text>()) {
        isTextWorld = false;
    } else {
        isTextWorld = true;
        textWorld = getComponent<TextWorld>();
    }
}

void FloatingText::update() {
    const float dt = world().time().deltaTime();
    transform().translate({0, speed * dt, 0}, Space::Self);
    const float half = destroyTime * 0.5f;
    if (destroyTimer > half && isTextWorld && textWorld) textWorld->color.a = 1.0f - (destroyTimer - half) / half;
    if (destroyTimer > destroyTime) world().destroy(&gameObject());
    destroyTimer += dt;
}

}  // namespace wh
