#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace wh {

// A template file named in a scene ("templates/cannonball"), parsed once and copied by instantiate.
struct Prefab {
    std::string path;
    std::shared_ptr<const nlohmann::ordered_json> data;

    explicit operator bool() const { return data != nullptr; }
    friend bool operator==(const Prefab& a, const Prefab& b) { return a.path == b.path; }
};

}  // namespace wh
