#include "platform/render/render_stage.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_world.hpp"

namespace wh {

namespace {

constexpr Color NO_CAMERA_BACKGROUND{0, 0, 0, 1};

}  // namespace

void RenderStage::collect(GameObject& object) {
    // An inactive object's children are inactive too; objects destroyed this frame are already gone to
    // the eye.
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    for (const auto& c : object.components()) {
        if (c->destroyRequested()) continue;
        // The same camera Camera::main() finds, without a second walk over the scene.
        if (!camera_)
            if (auto* camera = componentCast<Camera>(c.get())) camera_ = camera;
        if (!c->enabled()) continue;
        if (auto* s = componentCast<SpriteRenderer>(c.get())) {
            sprites_.push_back({s->sortingOrder, nextIndex_++, s});
        } else if (auto* t = componentCast<TextWorld>(c.get())) {
            texts_.push_back({t->sortingOrder, nextIndex_++, t});
        }
    }
    for (Transform* child : object.transform().children()) collect(child->gameObject());
}

void RenderStage::render(World& world) {
    still_ = false;
    if (!drawing_) return;
    // The watch hears of every frame, so that its digests always describe the last frame drawn; the backend
    // may need the frame whatever the scene did (its window lost its contents, or its output changed size).
    const bool unchanged = watch_.unchanged(world);
    if (unchanged && backend_->showsLastFrame()) {
        still_ = true;
        return;
    }
    sprites_.clear();
    texts_.clear();
    nextIndex_ = 0;
    camera_ = nullptr;
    for (GameObject* root : world.roots()) collect(*root);

    backend_->beginFrame(camera_ ? camera_->backgroundColor : NO_CAMERA_BACKGROUND);
    if (!camera_) return;
    // The world's screen, which the window runner keeps equal to the backend's output, so that what is
    // drawn and what the UI hit-tests agree.
    const CameraView view = camera_->view();
    // (order, scene index) is a total order, so a plain sort is stable enough and allocates nothing; most
    // frames keep last frame's order, which is checked in one pass.
    if (!std::is_sorted(sprites_.begin(), sprites_.end())) std::sort(sprites_.begin(), sprites_.end());
    if (!std::is_sorted(texts_.begin(), texts_.end())) std::sort(texts_.begin(), texts_.end());
    for (const Item& item : sprites_) static_cast<SpriteRenderer*>(item.component)->draw(*backend_, view);
    for (const Item& item : texts_) static_cast<TextWorld*>(item.component)->draw(*backend_, view, runs_);
}

void RenderStage::endFrame(World& /*world*/) {
    if (!drawing_) return;
    if (still_)
        backend_->skipFrame();
    else
        backend_->endFrame();
}

}  // namespace wh
