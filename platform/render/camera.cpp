/*
 * Builds the camera's mapping between world and screen from its position, its orthographicSize and
 * the current screen size.
 */
#include "platform/render/camera.hpp"

namespace wh {

CameraView Camera::view() const {
    const Screen& screen = world().screen();
    CameraView v;
    v.centre = transform().position().xy();
    v.screen = {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    // A screen 720 pixels high with size 5 gives 720 / 10 = 72 pixels per unit. A size of zero or
    // less gives 0, which toWorld checks before dividing.
    v.pixelsPerUnit = orthographicSize > 0 ? v.screen.y / (2 * orthographicSize) : 0;
    return v;
}

}  // namespace wh
