#pragma once

#include <cmath>
#include <string>

#include "game/castle/archers.hpp"
#include "game/castle/ballista.hpp"
#include "game/castle/castle.hpp"
#include "game/castle/mortar.hpp"
#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/screens/user_interface.hpp"
#include "game/waves/unit_controller.hpp"
#include "platform/audio/audio_stage.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"

namespace wh::test {

// The castle's field: the real castle with its ballista, archer and mortar, the real duel and game screen,
// and ground whose top lies at y = -2. The spawner is switched off, so only the tests create units.
struct CastleField {
    // One physics step per frame.
    static constexpr float DT = 0.02f;
    // A frame time that timers sum without rounding, so "exactly 1 s" is exactly 1 s.
    static constexpr float EXACT = 0.0625f;

    explicit CastleField(Language language = Language::ENGLISH) {
        w->loadSceneNow("Field");
        w->findObjectOfType<Parser>()->currentLanguage = language;
        castle = w->findObjectOfType<Castle>();
        duel = w->findObjectOfType<GameManager>();
        screen = w->findObjectOfType<UserInterface>();
        ballista = w->findObjectOfType<Ballista>();
        frames(1);
    }

    void frames(int count, float dt = DT) { w.frames(count, dt); }
    // Frames until `done` holds, at most `limit`; the number of frames, or -1.
    template <class F>
    int framesUntil(F done, float dt = DT, int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            frames(1, dt);
            if (done()) return n;
        }
        return -1;
    }

    GameObject* create(const std::string& name, Vec3 at, float rotation = 0) {
        return w->instantiate(w->prefab("templates/" + name), at, rotation);
    }
    // A standing unit after its first frame, in which it has joined the duel.
    UnitController* unit(Vec3 at, float walkSpeed = 0, float dt = DT) {
        auto* u = create("unit", at)->getComponent<UnitController>();
        u->walkSpeed = walkSpeed;
        frames(1, dt);
        return u;
    }

    std::string label(const char* path) const { return w->find(path)->getComponent<Text>()->text; }
    float fill(const char* path) const { return w->find(path)->getComponent<Image>()->fillAmount; }
    bool constructionBool(const char* name) const {
        return castle->construction1->getBool(name) && castle->construction2->getBool(name);
    }
    NullAudioBackend& audio() const { return dynamic_cast<NullAudioBackend&>(w.world->stage<AudioStage>()->backend()); }

    GameWorld w{"castle"};
    Castle* castle = nullptr;
    GameManager* duel = nullptr;
    UserInterface* screen = nullptr;
    Ballista* ballista = nullptr;
};

// How far apart two angles are, in degrees, whatever turns they include.
inline float angleGap(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

}  // namespace wh::test
