#include "platform/app/platform_types.hpp"

#include "platform/animation/register_animation.hpp"
#include "platform/audio/register_audio.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/register_physics.hpp"
#include "platform/render/register_render.hpp"
#include "platform/ui/register_ui.hpp"

namespace wh {

void registerPlatformTypes(World& world, bool headless) {
    // Stages run in this order at each point of the frame: the world is drawn before the canvases.
    registerPhysicsTypes(world, headless);
    registerAudioTypes(world, headless);
    registerAnimationTypes(world, headless);
    registerRenderTypes(world, headless);
    registerUiTypes(world, headless);
}

}  // namespace wh
