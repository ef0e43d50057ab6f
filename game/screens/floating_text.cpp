#include "game/screens/floating_text.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/text.hpp"

namespace wh {

namespace {
// How far apart two rising world texts must start to be read apart, and how far one steps up to get there.
constexpr float CLEAR_WIDTH = 1.1f;
constexpr float CLEAR_HEIGHT = 0.55f;
constexpr float EDGE_MARGIN = 0.6f;
}  // namespace

void FloatingText::start() {
    if (getComponent<Text>()) {
        isTextWorld = false;
    } else {
        isTextWorld = true;
        textWorld = getComponent<TextWorld>();
        keepClear();
    }
}

void FloatingText::keepClear() {
    // Kills that land together (a mortar barrage, a bunch of units) would stack their gold into one blot:
    // each new text steps up above those still rising where it starts, and stays inside the screen's width.
    Vec3 p = transform().position();
    if (const Camera* camera = Camera::main(world())) {
        const Screen& screen = world().screen();
        const float halfWidth = screen.height() > 0 ? camera->orthographicSize * static_cast<float>(screen.width()) /
                                                          static_cast<float>(screen.height())
                                                    : 0.0f;
        const float centre = camera->transform().position().x;
        if (halfWidth > EDGE_MARGIN)
            p.x = std::clamp(p.x, centre - halfWidth + EDGE_MARGIN, centre + halfWidth - EDGE_MARGIN);
    }
    const std::vector<FloatingText*> others = world().findObjectsOfType<FloatingText>();
    for (int step = 0; step < static_cast<int>(others.size()); ++step) {
        bool moved = false;
        for (const FloatingText* other : others) {
            if (other == this || !other->isTextWorld) continue;
            const Vec3 q = other->transform().position();
            if (std::abs(q.x - p.x) < CLEAR_WIDTH && std::abs(q.y - p.y) < CLEAR_HEIGHT) {
                p.y = q.y + CLEAR_HEIGHT;
                moved = true;
            }
        }
        if (!moved) break;
    }
    transform().setPosition(p);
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
