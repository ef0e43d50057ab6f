#pragma once

#include <memory>
#include <string>

namespace wh {

class World;

// How a kind of asset is loaded from its resource path. Specialise for each kind:
//   template <> struct AssetTraits<AudioClip> {
//       static constexpr const char* KIND = "audio clip";
//       static std::shared_ptr<AudioClip> load(World&, const std::string& path);  // throws when missing
//   };
template <class T>
struct AssetTraits;

// A resource named in a scene file ("sounds/repair"), loaded once per world and shared.
template <class T>
struct Asset {
    std::string path;
    std::shared_ptr<T> data;

    T* get() const { return data.get(); }
    T* operator->() const { return data.get(); }
    explicit operator bool() const { return data != nullptr; }
    friend bool operator==(const Asset& a, const Asset& b) { return a.path == b.path; }
};

// A plain text resource.
struct TextAsset {
    std::string text;
};

template <>
struct AssetTraits<TextAsset> {
    static constexpr const char* KIND = "text";
    static std::shared_ptr<TextAsset> load(World& world, const std::string& path);
};

}  // namespace wh
