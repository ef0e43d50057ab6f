#include "platform/render/register_render.hpp"

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/null_render_backend.hpp"
#include "platform/render/render_stage.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_world.hpp"

namespace wh {

void registerRenderTypes(World& world, bool /*headless*/) {
    world.registry().add<Camera>("Camera");
    world.registry().add<SpriteRenderer>("SpriteRenderer");
    world.registry().add<TextWorld>("TextWorld");
    // Every world starts on the null backend; a window runner hands the stage the SDL one once the window
    // exists, which happens outside the world's creation.
    world.addStage(std::make_unique<RenderStage>(std::make_unique<NullRenderBackend>(&world.screen())));
}

}  // namespace wh
