#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/assets.hpp"

namespace wh {

class World;

// Vector art by resource path ("art/castle_level_1"), rasterised by the renderer at the size the screen
// needs. Its natural size is the SVG's own, in its units; the aspect tells a sprite's height from its width.
struct Sprite {
    std::string path;
    std::filesystem::path file;
    float naturalWidth = 1;
    float naturalHeight = 1;
    float aspect() const { return naturalHeight > 0 ? naturalWidth / naturalHeight : 1.0f; }
};

template <>
struct AssetTraits<Sprite> {
    static constexpr const char* KIND = "sprite";
    static std::shared_ptr<Sprite> load(World& world, const std::string& path);
};

}  // namespace wh
