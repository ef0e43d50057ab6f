/*
 * Runs the frame and the life of the loaded objects. Registration numbers objects and puts their
 * components into update lists sorted by rank and sequence; awakening then runs awake() and
 * onEnable() and queues start(). Those lists hold bare pointers to what owned_ keeps alive, so
 * destroy() and loadScene() only note a request. flush() carries the requests out at the end of a
 * tick, and the closing hooks run before purgeFreed() releases memory. Hooks can call back into
 * the world, so the passes over components walk copies or swapped lists.
 */
#include "platform/core/world.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/core/fields.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/services/calendar.hpp"
#include "platform/services/data_files.hpp"
#include "platform/services/errors.hpp"

namespace wh {

namespace {

nlohmann::ordered_json readJsonFile(const std::filesystem::path& file) {
    return parseJsonData(readDataFile(file, file.string()), file.string());
}

// Sequence numbers are unique, so this is a total order: rank 0 with sequence 9 goes before rank 1
// with sequence 2. Both values must be final before a component is inserted.
bool updateOrderLess(const Component* a, const Component* b) {
    if (a->type().rank != b->type().rank) return a->type().rank < b->type().rank;
    return a->sequence() < b->sequence();
}

}  // namespace

World::World(WorldOptions options) : options_(std::move(options)) {
    services_.log.setEcho(options_.echoLog);
    services_.random.seed(options_.seed);
    services_.systemLanguage = options_.systemLanguage;
    services_.today = options_.today.empty() ? todayUtc() : options_.today;
    services_.resources = std::make_unique<Resources>(options_.resourceRoots);
    // The directory has to exist before the stores below are given their files in it.
    std::filesystem::create_directories(options_.dataDirectory);
    services_.settings = std::make_unique<SettingsStore>(options_.dataDirectory / "settings.json", services_.log);
    services_.ads = std::make_unique<LocalAdvertisingService>(services_.log);
    services_.gameService = std::make_unique<LocalGameService>(
        options_.dataDirectory / "achievements.json", options_.achievementIds, options_.signedIn, services_.log);
    services_.urlOpener = std::make_unique<LoggingUrlOpener>(services_.log);

    // A "layers" list in project.json replaces this one entirely, so "Default" remains only if the
    // file names it. The place in the list is the layer's index.
    layers_ = {"Default"};
    const auto project = options_.sceneRoot / "project.json";
    if (std::filesystem::exists(project)) {
        projectSettings_ = readJsonFile(project);
        if (auto it = projectSettings_.find("layers"); it != projectSettings_.end()) {
            if (!it->is_array()) throw ResourceError(project.string(), 0, "'layers' must be an array of names");
            layers_.clear();
            for (const auto& l : *it) {
                if (!l.is_string()) throw ResourceError(project.string(), 0, "'layers' must be an array of names");
                layers_.push_back(l.get<std::string>());
            }
        }
    }
    // Without this file the build list is empty: scenes can then be loaded by name, but no build
    // index is valid.
    const auto build = options_.sceneRoot / "build.json";
    if (std::filesystem::exists(build)) {
        const auto list = readJsonFile(build);
        if (!list.contains("scenes") || !list["scenes"].is_array())
            throw ResourceError(build.string(), 0, "expected {\"scenes\": [names in build order]}");
        for (const auto& s : list["scenes"]) buildScenes_.push_back(s.get<std::string>());
    }
}

World::~World() {
    // Free everything without hooks: the game is over, nobody is left to hear of it. Objects go before
    // the stages, whose worlds (physics, audio) their components may still hold.
    for (auto* list : {&updateOrder_, &updaters_, &fixedUpdaters_, &unstarted_}) list->clear();
    roots_.clear();
    owned_.clear();
    stages_.clear();
}

// --- the frame -------------------------------------------------------------------------------------------

void World::tick(float unscaledDelta) {
    const auto workStarted = std::chrono::steady_clock::now();
    // 1. Input, and the clock fixed for the whole frame. A replay brings both, in place of the devices'.
    if (inputTap_) inputTap_->beforeFrame(*this, unscaledDelta, pendingInput_);
    time_.beginFrame(unscaledDelta);
    input_.beginFrame(pendingInput_);
    services_.ads->pump();
    services_.gameService->pump();
    for (auto& s : stages_) s->beginFrame(*this);

    // 2. start() for components that have not started.
    startPending();

    // 3. Fixed steps on scaled time; clamped so a long stall cannot snowball.
    fixedAccumulator_ += time_.deltaTime_;
    int steps = 0;
    // A frame of 0.05 s gives two steps and carries about 0.01 s over to the next frame. The 1e-6
    // lets a sum that rounding left just short of a step still count as one.
    while (fixedAccumulator_ + 1e-6 >= Time::FIXED_DELTA_TIME && steps < Time::MAX_FIXED_STEPS_PER_FRAME) {
        fixedAccumulator_ -= Time::FIXED_DELTA_TIME;
        ++steps;
        // While this is set, deltaTime() returns the fixed step, so hooks and stages called in
        // here read 0.02 whatever the frame took.
        time_.inFixedStep_ = true;
        // Walks a copy because a hook may instantiate objects, which inserts into fixedUpdaters_
        // and would invalidate the iterators. The pointers stay valid, since destroyed components
        // are not released before the flush.
        snapshot_.assign(fixedUpdaters_.begin(), fixedUpdaters_.end());
        for (Component* c : snapshot_)
            if (c->started_ && c->isActiveAndEnabled()) c->fixedUpdate();
        for (auto& s : stages_) s->fixedStep(*this, Time::FIXED_DELTA_TIME);
        time_.inFixedStep_ = false;
    }
    // At time scale 2 a clamped frame of 0.1 s brings 0.2 s: five steps use half, and the rest is
    // dropped instead of being owed to later frames. A remainder below one step is kept.
    if (steps == Time::MAX_FIXED_STEPS_PER_FRAME && fixedAccumulator_ >= Time::FIXED_DELTA_TIME) fixedAccumulator_ = 0;

    // 4. Pointer presses become clicks.
    for (auto& s : stages_) s->uiEvents(*this);

    // 5. start() for what was created since, then update() by rank and scene order.
    startPending();
    // Copied only after startPending(), which uses the same buffer and whose start() hooks may add
    // updaters. A component started just above therefore gets its first update() in this frame.
    snapshot_.assign(updaters_.begin(), updaters_.end());
    for (Component* c : snapshot_)
        if (c->started_ && c->isActiveAndEnabled()) c->update();

    // 6. Animation, 7. drawing.
    for (auto& s : stages_) s->animate(*this, time_.deltaTime_);
    for (auto& s : stages_) s->render(*this);

    // 8. Destructions, then a requested scene load, until nothing is left.
    flush();
    // Comes after the flush, so stages see the frame's destructions done and a newly loaded scene
    // in place.
    for (auto& s : stages_) s->endFrame(*this);
    lastFrameWork_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - workStarted).count();
}

void World::startPending() {
    if (unstarted_.empty()) return;
    // Those created by a start() wait for the next pass, as they would over the whole update order.
    snapshot_.assign(unstarted_.begin(), unstarted_.end());
    bool anyStarted = false;
    for (Component* c : snapshot_) {
        // A component that was switched off after being queued is passed over but stays in the
        // queue, so it starts in a later pass once it is active again.
        if (c->started_ || !c->awakened_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        anyStarted = true;
        c->start();
    }
    // Filters the live queue and not the copy, so components queued by a start() in this pass are
    // kept. Skipped when nothing started, as the queue is then unchanged.
    if (anyStarted) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

// --- objects ---------------------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* object = owned.get();
    owned_.push_back(std::move(owned));
    if (parent) {
        // Passing false keeps the local values as they are, so the object takes its place relative
        // to the parent. The link must exist before registerObject(), which reads the parent's
        // active state.
        object->transform().setParent(parent, false);
    } else {
        roots_.push_back(object);
    }
    registerObject(object, nullptr);
    return object;
}

// Makes the object known to the world without running any hook; the caller awakens the collected
// objects once all of them are registered. Objects and components share one counter: an object
// numbered 7 with two components gives them 8 and 9.
void World::registerObject(GameObject* object, std::vector<GameObject*>* awaken) {
    object->registered_ = true;
    object->sequence_ = nextSequence_++;
    SceneRevision::structureChanged();
    const GameObject* parent = object->parentObject();
    // Reads the parent's result, so a parent has to be registered before its children.
    object->activeInHierarchy_ = object->activeSelf_ && (!parent || parent->activeInHierarchy_);
    for (const auto& c : object->components_) registerComponent(c.get());
    if (awaken) awaken->push_back(object);
}

void World::registerComponent(Component* component) {
    component->registered_ = true;
    component->sequence_ = nextSequence_++;
    auto insert = [component](std::vector<Component*>& list) {
        // The new sequence is the highest so far, so the component lands behind the others of its
        // rank: with ranks 0, 0, 5 in the list, a new rank 0 goes in third.
        list.insert(std::upper_bound(list.begin(), list.end(), component, updateOrderLess), component);
    };
    insert(updateOrder_);
    if (component->type().updates) insert(updaters_);
    if (component->type().fixedUpdates) insert(fixedUpdaters_);
}

void World::queueStart(Component& component) {
    // A component can start only once it is awake, enabled and in the active hierarchy, which is exactly
    // when it hears onEnable(): from then on it waits in the queue, in update order, until it starts.
    if (component.started_ || component.queuedToStart_) return;
    // Stays set while the component waits, so switching it off and on again before its start()
    // does not queue it twice.
    component.queuedToStart_ = true;
    unstarted_.insert(std::upper_bound(unstarted_.begin(), unstarted_.end(), &component, updateOrderLess), &component);
}

void World::awakenAll(const std::vector<GameObject*>& objects) {
    // The flags are read at each object's turn, because the awake() of an earlier one may have
    // deactivated or destroyed it.
    for (GameObject* o : objects)
        if (o->activeInHierarchy_ && !o->destroyRequested_) activateComponents(*o);
}

// Can run repeatedly on the same object: awakened_ lets awake() through once in a lifetime, and
// enabledCalled_ pairs each onEnable() with one onDisable(). Both are set before the hook runs, so
// a nested call does not repeat it.
void World::activateComponents(GameObject& object) {
    // Index loop: awake() may add components to its own object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        // Adding a component may move the owning pointers in the vector but not the component
        // itself, so this pointer outlives the growth.
        Component* c = object.components_[i].get();
        if (!c->awakened_) {
            c->awakened_ = true;
            c->awake();
        }
        if (!object.activeInHierarchy_) return;  // awake() deactivated its own object
        if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            queueStart(*c);
            c->onEnable();
        }
    }
}

// Only components that heard onEnable() hear onDisable(); awakened_ stays set, so a later
// activation does not call awake() again.
void World::deactivateComponents(GameObject& object) {
    for (const auto& c : object.components_)
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
}

void World::componentEnabledChanged(Component& c) {
    // Nothing is lost by returning here: activateComponents() reads enabled_ when the object
    // becomes active.
    if (!c.owner_->activeInHierarchy_ || !c.awakened_) return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        queueStart(c);
        c.onEnable();
    } else if (!c.enabled_ && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

void World::parentChanged(GameObject& object) {
    const bool isRoot = object.transform().parent() == nullptr;
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (isRoot && it == roots_.end()) roots_.push_back(&object);
    if (!isRoot && it != roots_.end()) roots_.erase(it);
}

Prefab World::prefab(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return {path, it->second};
    const auto file = options_.sceneRoot / (path + ".json");
    if (!std::filesystem::exists(file)) throw ResourceError(file.string(), 0, "missing template '" + path + "'");
    auto data = std::make_shared<const nlohmann::ordered_json>(readJsonFile(file));
    // Checked in full the first time a scene names it, so an unknown type, field or reference fails the
    // scene's load rather than the first instantiate in the middle of a battle. Cached first, so templates
    // that name each other are checked once.
    templates_.emplace(path, data);
    try {
        SceneBuilder check(*this, file.string());
        // This trial copy is neither registered nor awakened, so no hook of the template runs
        // during the check.
        check.build(*data, nullptr, true);
        check.readFields();
    } catch (...) {
        // Without this the next request would find the broken template in the cache and skip the
        // check.
        templates_.erase(path);
        throw;
    }
    return {path, data};
}

GameObject* World::instantiate(const Prefab& prefab, Transform* parent) {
    return instantiateAt(prefab, parent, nullptr, 0);
}

GameObject* World::instantiate(const Prefab& prefab, Vec3 position, float rotationZ, Transform* parent) {
    return instantiateAt(prefab, parent, &position, rotationZ);
}

// The order matters: build, pose, fields, registration, then awakening, so an awake() finds the
// whole copy in place and at its final pose.
GameObject* World::instantiateAt(const Prefab& prefab, Transform* parent, const Vec3* position, float rotationZ) {
    if (!prefab) throw std::invalid_argument("instantiate of an empty template");
    SceneBuilder builder(*this, prefab.path);
    GameObject* root = builder.build(*prefab.data, parent, true);
    if (position) {
        // The root already has its parent here, so these set a world pose: position x 12 under an
        // unturned, unscaled parent at x 10 is stored as local x 2.
        root->transform().setPosition(*position);
        root->transform().setRotationZ(rotationZ);
    }
    builder.readFields();
    auto built = builder.takeObjects();
    std::vector<GameObject*> awaken;
    if (!parent) roots_.push_back(root);
    for (auto& o : built) {
        registerObject(o.get(), &awaken);
        owned_.push_back(std::move(o));
    }
    awakenAll(awaken);
    return root;
}

// Marks the whole subtree at once, so searches skip it for the rest of the frame, but runs no
// hooks and frees nothing. A repeated call returns at the flag.
void World::destroy(GameObject* object) {
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    SceneRevision::structureChanged();
    doomedObjects_.push_back(object);
    for (Transform* c : object->transform().children()) destroy(&c->gameObject());
}

// The object searches by type skip the component from now on; it leaves the update lists only in
// purgeFreed().
void World::destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    SceneRevision::structureChanged();
    doomedComponents_.push_back(component);
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only whole trees persist: the root carries its children along.
    GameObject* root = &object->transform().root()->gameObject();
    // performSceneLoad() checks this flag on roots only, so a kept root that is later put under an
    // ordinary parent goes with that parent.
    root->persistent_ = true;
}

// --- finding ---------------------------------------------------------------------------------------------

GameObject* World::find(std::string_view path) const {
    const bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const auto slash = path.find('/');
        names.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    if (names.empty()) return nullptr;
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (found || !o.activeInHierarchy() || o.destroyRequested()) return;
        const GameObject* at = &o;
        // Compares from the last name upwards: for B/C the object must be called C and its parent
        // B, at any depth. With a leading slash, B must also have no parent, which the check of at
        // after the loop tests.
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            if (!at || at->name() != *name) return;
            at = at->parentObject();
        }
        if (anchored && at) return;
        found = &o;
    });
    return found;
}

GameObject* World::findExact(std::string_view path, int nth) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    GameObject* found = nullptr;
    int seen = 0;
    forEachObject([&](GameObject& o) {
        if (found || o.path() != path) return;
        // Counting starts at 1, so an nth of 0 or less matches nothing.
        if (++seen == nth) found = &o;
    });
    return found;
}

// --- scenes ----------------------------------------------------------------------------------------------

void World::requestLoad(std::string name) {
    lastLoadError_.clear();
    // A second request before the flush replaces the first, so only the last scene asked for is
    // loaded.
    pendingScene_ = std::move(name);
}

void World::loadScene(std::string_view name) { requestLoad(std::string(name)); }

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
        // A bad index leaves a load that is already pending untouched.
        lastLoadError_ = "no scene with build index " + std::to_string(buildIndex);
        services_.log.write(lastLoadError_);
        return;
    }
    requestLoad(buildScenes_[static_cast<std::size_t>(buildIndex)]);
}

void World::loadSceneNow(std::string_view name) {
    // The flush also carries out waiting destructions, before the load. A failure does not throw
    // but shows in lastLoadError().
    requestLoad(std::string(name));
    flush();
}

int World::sceneBuildIndex() const {
    auto it = std::find(buildScenes_.begin(), buildScenes_.end(), sceneName_);
    return it == buildScenes_.end() ? -1 : static_cast<int>(it - buildScenes_.begin());
}

void World::performSceneLoad() {
    const std::string name = std::move(pendingScene_);
    // Cleared before the work starts, so a failed load is not tried again by flush(), and a
    // request made by a hook during this load stays for its next round.
    pendingScene_.clear();
    const auto file = options_.sceneRoot / (name + ".json");
    // Build the new scene before touching the old one, so a broken file leaves the game where it was.
    std::unique_ptr<SceneBuilder> builder;
    try {
        if (!std::filesystem::exists(file)) throw ResourceError(file.string(), 0, "no scene named '" + name + "'");
        const nlohmann::ordered_json scene = readJsonFile(file);
        if (!scene.contains("objects") || !scene["objects"].is_array())
            throw ResourceError(file.string(), 0, "a scene needs an \"objects\" array");
        builder = std::make_unique<SceneBuilder>(*this, file.string());
        for (const auto& entry : scene["objects"]) builder->build(entry, nullptr, false);
        builder->readFields();
    } catch (const std::exception& e) {
        // Whoever asked for the load reports it: the script driver, or the runner that ends the game.
        lastLoadError_ = e.what();
        return;
    }

    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (!root->persistent_) destroy(root);
    // The old objects' closing hooks run here, while sceneName_ still names the old scene and
    // before the new objects are registered.
    processDestroys();

    sceneName_ = name;
    std::vector<GameObject*> built = builder->fileOrder();
    auto objects = builder->takeObjects();
    // Roots that persisted are still in the list, so they come before the new scene's in scene
    // order.
    for (GameObject* r : builder->roots()) roots_.push_back(r);
    std::vector<GameObject*> awaken;
    // Sequence numbers follow the file, and with them the update order within a rank. Every object
    // is registered and owned before the first awake(), which may then search the whole scene.
    for (GameObject* o : built) registerObject(o, &awaken);
    for (auto& o : objects) owned_.push_back(std::move(o));
    awakenAll(awaken);
}

// --- end of frame ----------------------------------------------------------------------------------------

void World::flush() {
    // Hooks run during the flush may destroy more, or ask for a scene: go on until nothing is left.
    for (;;) {
        if (processDestroys()) continue;
        // Reached only when no destruction is waiting. A scene whose awake() asks for another is
        // followed by that one within the same flush.
        if (!pendingScene_.empty()) {
            performSceneLoad();
            continue;
        }
        break;
    }
}

// Runs the closing hooks from the parent down: onDisable() for the object's components, then
// onDestroy() for those that were awakened. Memory stays until purgeFreed(), so hooks can still
// reach objects that are already marked.
void World::markSubtreeForFree(GameObject& object) {
    object.destroyRequested_ = true;
    deactivateComponents(object);
    for (const auto& c : object.components_) {
        if (c->awakened_) c->onDestroy();
        c->destroyRequested_ = true;
    }
    object.activeInHierarchy_ = false;
    // Walks a copy because a hook may reparent an object and so change the list of children.
    // Children attached after destroy() was called are included.
    for (Transform* c : std::vector<Transform*>(object.transform().children())) markSubtreeForFree(c->gameObject());
    object.registered_ = false;
}

bool World::processDestroys() {
    if (doomedObjects_.empty() && doomedComponents_.empty()) return false;
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        // Hooks called below may destroy more. The swap sends those requests to the emptied lists,
        // for the next round, and leaves the batch being walked unchanged.
        batchObjects_.swap(doomedObjects_);
        batchComponents_.swap(doomedComponents_);
        for (GameObject* o : batchObjects_) {
            if (!o->registered_) continue;  // already freed with an ancestor
            // Only the topmost doomed ancestor frees the subtree.
            const GameObject* p = o->parentObject();
            bool ancestorDoomed = false;
            // If child B was destroyed before its parent A, B comes first in the batch, sees A
            // doomed and is skipped; A then frees both, parent first.
            for (; p; p = p->parentObject())
                if (p->destroyRequested_ && p->registered_) ancestorDoomed = true;
            if (ancestorDoomed) continue;
            markSubtreeForFree(*o);
            // Takes the object out of a surviving parent's children, which would otherwise keep a
            // pointer to freed memory. Not done through setParent(), which would hand the object
            // on as a newly freed root.
            o->transform().detachFromParent();
            anyFreed_ = true;
        }
        for (Component* c : batchComponents_) {
            GameObject& owner = *c->owner_;
            if (!owner.registered_) continue;  // went with its object
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            if (c->awakened_) c->onDestroy();
            c->registered_ = false;
            anyFreed_ = true;
        }
        batchObjects_.clear();
        batchComponents_.clear();
    }
    purgeFreed();
    return true;
}

void World::purgeFreed() {
    if (!anyFreed_) return;
    anyFreed_ = false;
    auto freed = [](const Component* c) { return !c->registered_ || !c->owner_->registered_; };
    // These lists must be filtered first: the test reads each component and its owner, which the
    // erasures further down release.
    for (auto* list : {&updateOrder_, &updaters_, &fixedUpdaters_, &unstarted_}) std::erase_if(*list, freed);
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](GameObject* o) { return !o->registered_; }),
                 roots_.end());
    // Objects that survive may still have lost single components; those of freed objects go with
    // their owner.
    for (auto& o : owned_) {
        if (!o->registered_) continue;
        auto& comps = o->components_;
        comps.erase(std::remove_if(comps.begin(), comps.end(),
                                   [](const std::unique_ptr<Component>& c) { return !c->registered_; }),
                    comps.end());
    }
    // Objects go last, children before parents do not matter: hierarchy links were cut already.
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return !o->registered_; }),
                 owned_.end());
}

// --- assets ---------------------------------------------------------------------------------------------

std::shared_ptr<void> World::cachedAsset(const std::type_info& type, const std::string& path,
                                         std::shared_ptr<void> (*loader)(World&, const std::string&)) {
    // The type is part of the key, so one path loaded as two types gives two entries. asset()
    // relies on this when it casts the untyped pointer back.
    const std::string key = std::string(type.name()) + '\n' + path;
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    std::shared_ptr<void> loaded = loader(*this, path);
    // Stored only after the loader returns, so a loader that throws leaves no entry and the next
    // request tries again. The cache shares ownership, which keeps the asset loaded as long as the
    // world exists.
    assets_.emplace(key, loaded);
    return loaded;
}

std::shared_ptr<void> loadCachedAsset(World* world, const std::type_info& type, const std::string& path,
                                      AssetLoader loader) {
    if (!world) throw FieldError("resources cannot be read here");
    return world->cachedAsset(type, path, loader);
}

// --- layers ----------------------------------------------------------------------------------------------

int World::layerIndex(std::string_view name) const {
    auto it = std::find(layers_.begin(), layers_.end(), name);
    return it == layers_.end() ? -1 : static_cast<int>(it - layers_.begin());
}

// An index outside the list comes back as its digits, so 12 gives "12"; layerIndex() does not turn
// such text back into a number.
std::string World::layerName(int index) const {
    if (index < 0 || index >= static_cast<int>(layers_.size())) return std::to_string(index);
    return layers_[static_cast<std::size_t>(index)];
}

}  // namespace wh
