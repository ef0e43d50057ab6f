#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace wh {

class Component;
class GameObject;
class Transform;
class World;

// Builds object trees from scene and template files in two phases: every object and component first,
// then every field, so references find all of the file whatever its order. Nothing is registered with
// the world here; a failure leaves the world as it was.
class SceneBuilder {
  public:
    SceneBuilder(World& world, std::string fileName);
    ~SceneBuilder();

    // One object entry and its children. A template root resolves its references relative to itself.
    GameObject* build(const nlohmann::ordered_json& entry, Transform* parent, bool templateRoot);
    void readFields();

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Pre-order: the order in which awake() must run.
    const std::vector<GameObject*>& fileOrder() const { return fileOrder_; }
    std::vector<std::unique_ptr<GameObject>> takeObjects() { return std::move(objects_); }

  private:
    struct PendingFields {
        Component* component;
        const nlohmann::ordered_json* entry;
        GameObject* base;  // template root, or nullptr for scene paths
    };

    GameObject* buildObject(const nlohmann::ordered_json& entry, Transform* parent, GameObject* base, bool selfIsBase);
    void applyObjectKeys(GameObject& object, const nlohmann::ordered_json& entry, bool templateOverride);
    GameObject* resolve(GameObject* base, std::string_view path) const;
    [[noreturn]] void fail(const GameObject* object, const std::string& message) const;

    World& world_;
    std::string fileName_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> fileOrder_;
    std::vector<PendingFields> pending_;
};

}  // namespace wh
