#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/assets.hpp"
#include "platform/core/component.hpp"
#include "platform/core/frame_stage.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world_services.hpp"
#include "platform/input/input.hpp"

namespace wh {

class SceneBuilder;

struct WorldOptions {
    // Holds build.json, the scene files, project.json and templates/.
    std::filesystem::path sceneRoot;
    // Searched in order for text resources, art and sounds.
    std::vector<std::filesystem::path> resourceRoots;
    // Where the settings and the achievements are kept.
    std::filesystem::path dataDirectory;
    std::string systemLanguage = "en";
    std::uint64_t seed = 0;
    bool signedIn = true;
    bool echoLog = true;
    // Achievements the local game service knows.
    std::vector<std::string> achievementIds;
    // The UTC date the game takes as today (YYYY-MM-DD); empty: the system clock's.
    std::string today;
    // Word lists of the player's own that replace a language's (see the README); empty: none given.
    std::filesystem::path wordsDirectory;
    // Another player's replay to race in the daily game; empty: none.
    std::filesystem::path ghostFile;
};

// The engine: every loaded object, the frame clock, input, the services and the frame itself.
class World {
  public:
    explicit World(WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    ComponentRegistry& registry() { return registry_; }
    WorldServices& services() { return services_; }
    Log& log() { return services_.log; }
    Random& random() { return services_.random; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    const Input& input() const { return input_; }
    InputQueue& pendingInput() { return pendingInput_; }
    // A recorder or a player of the input, or none.
    void setInputTap(std::unique_ptr<InputTap> tap) { inputTap_ = std::move(tap); }
    InputTap* inputTap() const { return inputTap_.get(); }
    Screen& screen() { return screen_; }
    const WorldOptions& options() const { return options_; }
    // project.json of the scene root: layers and physics settings, or an empty object.
    const nlohmann::ordered_json& projectSettings() const { return projectSettings_; }

    void addStage(std::unique_ptr<FrameStage> stage) { stages_.push_back(std::move(stage)); }
    std::vector<FrameStage*> stagesView() const {
        std::vector<FrameStage*> v;
        for (const auto& s : stages_) v.push_back(s.get());
        return v;
    }
    template <class T>
    T* stage() const {
        for (const auto& s : stages_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // One frame, in the engine's fixed order (see tick() in world.cpp).
    void tick(float unscaledDelta);
    // Seconds that the last tick took, drawing included and waiting for the next frame not: what a frame
    // costs, for measurements.
    double lastFrameWork() const { return lastFrameWork_; }

    // --- objects --------------------------------------------------------------------------------------
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // A copy of a template at a world position and rotation about z, optionally under a parent; built whole,
    // then awakened.
    GameObject* instantiate(const Prefab& prefab, Vec3 position, float rotationZ, Transform* parent = nullptr);
    GameObject* instantiate(const Prefab& prefab, Transform* parent = nullptr);
    Prefab prefab(const std::string& path);

    // Takes effect at the end of the frame, children included.
    void destroy(GameObject* object);
    void destroy(Component* component);
    void dontDestroyOnLoad(GameObject* object);

    // By type, in scene order, skipping objects that are inactive or about to be destroyed.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // The first active object, in scene order, whose last names are the path's names; a leading "/"
    // anchors the path at the root.
    GameObject* find(std::string_view path) const;
    // The nth (from 1) object, in scene order, at exactly this path from the root, inactive ones included.
    GameObject* findExact(std::string_view path, int nth = 1) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Depth first over every object, in scene order.
    template <class F>
    void forEachObject(F&& visit) const;

    // --- scenes ---------------------------------------------------------------------------------------
    // Takes effect at the end of the frame.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Loads at once, outside any frame (start-up and tests).
    void loadSceneNow(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const;
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    // The error of the last scene load that failed, cleared by the next load request.
    const std::string& lastLoadError() const { return lastLoadError_; }
    bool loadPending() const { return !pendingScene_.empty(); }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- layers and assets ----------------------------------------------------------------------------
    int layerIndex(std::string_view name) const;  // -1 when unknown
    std::string layerName(int index) const;
    template <class T>
    std::shared_ptr<T> asset(const std::string& path);
    std::shared_ptr<void> cachedAsset(const std::type_info& type, const std::string& path,
                                      std::shared_ptr<void> (*loader)(World&, const std::string&));

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneBuilder;

    // A copy at its template's own pose when position is null.
    GameObject* instantiateAt(const Prefab& prefab, Transform* parent, const Vec3* position, float rotationZ);
    void registerObject(GameObject* object, std::vector<GameObject*>* awaken);
    void registerComponent(Component* component);
    void queueStart(Component& component);
    void awakenAll(const std::vector<GameObject*>& objects);
    void activateComponents(GameObject& object);
    void deactivateComponents(GameObject& object);
    void componentEnabledChanged(Component& component);
    // Keeps the list of roots in step with reparenting: a root given a parent leaves it, an object set
    // free joins it at the end.
    void parentChanged(GameObject& object);
    void adoptRoots(std::vector<std::unique_ptr<GameObject>>&& built, const std::vector<GameObject*>& roots);
    void startPending();
    void flush();
    bool processDestroys();
    void performSceneLoad();
    void purgeFreed();
    void markSubtreeForFree(GameObject& object);
    void requestLoad(std::string name);

    WorldOptions options_;
    WorldServices services_;
    ComponentRegistry registry_;
    Time time_;
    Input input_;
    InputQueue pendingInput_;
    std::unique_ptr<InputTap> inputTap_;
    Screen screen_;
    nlohmann::ordered_json projectSettings_ = nlohmann::ordered_json::object();
    std::vector<std::string> layers_;
    std::vector<std::string> buildScenes_;
    std::vector<std::unique_ptr<FrameStage>> stages_;

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updateOrder_;  // by rank, then sequence
    // The same order, cut down to the components that have the hook or have yet to start.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> unstarted_;
    std::vector<Component*> snapshot_;  // reused each pass so a steady frame allocates nothing
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    std::vector<GameObject*> batchObjects_;
    std::vector<Component*> batchComponents_;
    bool anyFreed_ = false;
    std::uint64_t nextSequence_ = 1;
    double fixedAccumulator_ = 0;

    std::string sceneName_;
    std::string pendingScene_;
    std::string lastLoadError_;
    bool quitRequested_ = false;
    double lastFrameWork_ = 0;

    std::unordered_map<std::string, std::shared_ptr<const nlohmann::ordered_json>> templates_;
    std::unordered_map<std::string, std::shared_ptr<void>> assets_;
};

// --- templates ------------------------------------------------------------------------------------------

template <class F>
void World::forEachObject(F&& visit) const {
    struct Walk {
        F& visit;
        void operator()(GameObject& o) const {
            visit(o);
            for (Transform* c : o.transform().children()) (*this)(c->gameObject());
        }
    };
    Walk walk{visit};
    for (GameObject* r : roots_) walk(*r);
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (found || o.destroyRequested() || (!includeInactive && !o.activeInHierarchy())) return;
        for (const auto& c : o.components())
            if (auto* t = componentCast<T>(c.get()); t && !c->destroyRequested()) {
                found = t;
                return;
            }
    });
    return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    forEachObject([&](GameObject& o) {
        if (o.destroyRequested() || (!includeInactive && !o.activeInHierarchy())) return;
        for (const auto& c : o.components())
            if (auto* t = componentCast<T>(c.get()); t && !c->destroyRequested()) found.push_back(t);
    });
    return found;
}

template <class T>
std::shared_ptr<T> World::asset(const std::string& path) {
    return std::static_pointer_cast<T>(cachedAsset(
        typeid(T), path,
        [](World& w, const std::string& p) -> std::shared_ptr<void> { return AssetTraits<T>::load(w, p); }));
}

}  // namespace wh
