#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/assets.hpp"
#include "platform/core/math.hpp"

namespace wh {

class World;

enum class SvgUniformity { No, AlongX, AlongY };

// Vector art by resource path ("art/castle_level_1"), rasterised by the renderer at the size the screen
// needs. Its natural size is the SVG's own, in its units; the aspect tells a sprite's height from its width.
struct Sprite {
    std::string path;
    std::filesystem::path file;
    float naturalWidth = 1;
    float naturalHeight = 1;
    bool vector = true;  // SVG; otherwise a PNG, drawn from its own pixels
    // The SVG says preserveAspectRatio="none": it is meant to be stretched to any shape (a sky), so it is
    // rasterised at the very size it is drawn rather than covering it at its own aspect.
    bool stretches = false;
    // Every column (AlongX) or every row (AlongY) of the art is the same, as in a sky that is one gradient:
    // stretched art of this kind is rasterised as a strip one pixel thick and widened, which gives the same
    // pixels for a fraction of the work.
    SvgUniformity uniform = SvgUniformity::No;
    float aspect() const { return naturalHeight > 0 ? naturalWidth / naturalHeight : 1.0f; }
};

// An SVG document's own size: its width and height (plain numbers or px), else its viewBox; nullopt when
// the root is not <svg> or names no usable size.
std::optional<Vec2> svgNaturalSize(std::string_view svg);
// Whether the SVG's root asks to be stretched (preserveAspectRatio="none").
bool svgStretches(std::string_view svg);
// Whether the art looks the same in every column or every row. Told only for the plainest documents: an
// <svg> that draws nothing but rectangles spanning its whole view box, each of a flat colour or of a linear
// gradient whose ends share an x (or a y), with no transforms or strokes; anything else says No.
SvgUniformity svgUniformity(std::string_view svg);
// The same document with its root's width and height set, which with preserveAspectRatio="none" draws the
// view box stretched to exactly that size; empty when the document cannot be read.
std::string svgResized(std::string_view svg, int width, int height);

template <>
struct AssetTraits<Sprite> {
    static constexpr const char* KIND = "sprite";
    static std::shared_ptr<Sprite> load(World& world, const std::string& path);
};

}  // namespace wh
