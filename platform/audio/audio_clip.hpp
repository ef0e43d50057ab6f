#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/assets.hpp"

namespace wh {

class World;

// A sound by resource path ("sounds/repair", "music/castle_theme"). Effects are decoded once when first
// played; clips under music/ are streamed. The length is known without decoding, so the null backend can
// tell when a clip would have ended.
struct AudioClip {
    std::string path;
    std::filesystem::path file;
    float length = 0;  // seconds
    bool streamed = false;
    // The backend's decoded form, made on first use.
    std::shared_ptr<void> decoded;
};

template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* KIND = "audio clip";
    static std::shared_ptr<AudioClip> load(World& world, const std::string& path);
};

}  // namespace wh
