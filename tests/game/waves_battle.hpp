#pragma once

#include <string>
#include <vector>

#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/waves/enemy_projectile.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "game/waves/unit_controller.hpp"
#include "platform/audio/audio_stage.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "support/game_world.hpp"

namespace wh::test {

// A small battlefield with the real duel and castle: the castle's wall stands at x = 5, units walk towards
// it along y = 0, and the spawner sits idle so that each test creates the units it needs.
struct Battle {
    // One physics step per frame.
    static constexpr float DT = 0.02f;

    Battle() {
        w->loadSceneNow("Battle");
        w->findObjectOfType<Parser>()->setLanguage(Language::ENGLISH);
        duel = w->findObjectOfType<GameManager>();
        castle = w->findObjectOfType<Castle>();
        gate = w->findObjectOfType<EnemySpawner>();
        frames(1);
    }

    void frames(int count) { w.frames(count, DT); }
    GameObject* create(const std::string& name, Vec3 at, Transform* parent = nullptr) {
        return w->instantiate(w->prefab("templates/" + name), at, 0, parent);
    }
    // A unit of the template `name`, after its first frame.
    UnitController* unit(const std::string& name, Vec3 at) {
        auto* u = create(name, at)->getComponent<UnitController>();
        frames(1);
        return u;
    }
    // Frames until `done` holds, at most `limit`; the number of frames, or -1.
    template <class F>
    int framesUntil(F done, int limit = 500) {
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (done()) return n;
        }
        return -1;
    }
    std::vector<GameObject*> roots(const std::string& name) const {
        std::vector<GameObject*> found;
        for (GameObject* r : w.world->roots())
            if (r->name() == name && !r->destroyRequested()) found.push_back(r);
        return found;
    }
    NullAudioBackend& audio() const { return dynamic_cast<NullAudioBackend&>(w.world->stage<AudioStage>()->backend()); }

    GameWorld w{"waves"};
    GameManager* duel = nullptr;
    Castle* castle = nullptr;
    EnemySpawner* gate = nullptr;
};

}  // namespace wh::test
