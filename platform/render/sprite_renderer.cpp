#include "platform/render/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_backend.hpp"

namespace wh {

void SpriteRenderer::draw(RenderBackend& backend, const CameraView& view) {
    if (!sprite || color.a <= 0 || view.pixelsPerUnit <= 0) return;
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const Vec2 world = worldSize();
    const Vec2 pixels{std::abs(world.x * scale.x) * view.pixelsPerUnit,
                      std::abs(world.y * scale.y) * view.pixelsPerUnit};
    if (!(pixels.x > 0 && pixels.y > 0)) return;

    SpriteDraw d;
    d.flipX = flipX != (scale.x < 0);
    d.flipY = flipY != (scale.y < 0);
    // The backend's pivot is measured from the top left of the unflipped rectangle; mirroring about the
    // pivot puts the art's pivot at the mirrored place of that rectangle.
    d.pivot = {pivot.x, 1 - pivot.y};
    if (d.flipX) d.pivot.x = 1 - d.pivot.x;
    if (d.flipY) d.pivot.y = 1 - d.pivot.y;
    d.centre = view.toScreen(t.position());
    d.size = pixels;
    d.rotation = t.rotationZ();
    d.tint = color;

    // Off-screen art (the spawner's queue, far parked markers) is not submitted, so it neither costs a draw
    // nor makes a still screen count as changed.
    const float reach =
        Vec2{std::max(d.pivot.x, 1 - d.pivot.x) * pixels.x, std::max(d.pivot.y, 1 - d.pivot.y) * pixels.y}.length();
    if (d.centre.x + reach < 0 || d.centre.x - reach > view.screen.x || d.centre.y + reach < 0 ||
        d.centre.y - reach > view.screen.y)
        return;
    backend.drawSprite(*sprite.get(), d);
}

}  // namespace wh
