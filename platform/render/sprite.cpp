/*
 * Reads what the renderer must know about a piece of art before drawing it: its natural size and,
 * for SVG, whether it stretches and whether its columns or rows are all alike. The loader finds
 * the file, then passes the SVG text through the size and stretch queries, asking about uniformity
 * only for stretching art; a PNG needs just its header. Each SVG query parses the text afresh and
 * shares no state with the others, so their order is free. A document that cannot be read yields
 * the cautious answer (no size, false, No, or an empty string), and the loader turns a missing
 * size into an error.
 */
#include "platform/render/sprite.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/core/world.hpp"
#include "platform/services/errors.hpp"

namespace wh {

namespace {

// "448", "448px" or "448.5" -> 448.5; units other than px (and percentages) say nothing about pixels.
std::optional<float> svgLength(const char* text) {
    if (!text || !*text) return std::nullopt;
    // strtof, not from_chars: the browser build's standard library has no from_chars for floats. The game
    // never changes the C locale, so the decimal point is always '.'.
    const char* end = text + std::strlen(text);
    char* rest = nullptr;
    const float value = std::strtof(text, &rest);
    // strtof skips leading blanks and accepts "inf" and "nan", so these are refused by hand; rest
    // == text means that no number was read at all.
    if (rest == text || std::isspace(static_cast<unsigned char>(*text)) || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    const std::string_view unit(rest, static_cast<std::size_t>(end - rest));
    // "448px" leaves "px" and passes, while "50%" leaves "%" and "448 px" leaves " px", and both
    // are refused.
    if (!unit.empty() && unit != "px") return std::nullopt;
    return value;
}

// Blanks and commas both separate the numbers, so "0 0 200,100" gives 200 by 100. The origin is
// read only to step over it. Both sides of a returned size are above zero, which lets
// svgNaturalSize divide by either.
std::optional<Vec2> viewBoxSize(const char* text) {
    if (!text) return std::nullopt;
    std::string box(text);
    for (char& c : box)
        if (c == ',') c = ' ';
    std::istringstream in(box);
    float x = 0, y = 0, w = 0, h = 0;
    if (!(in >> x >> y >> w >> h) || w <= 0 || h <= 0) return std::nullopt;
    return Vec2{w, h};
}

// A PNG's IHDR holds the width and height, big-endian, at bytes 16..23.
std::optional<Vec2> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    // A file that cannot be opened or is shorter than 24 bytes fails this read, so the bytes below
    // are always filled.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(header, SIGNATURE, sizeof SIGNATURE) != 0) return std::nullopt;
    // Each byte is widened to 32 unsigned bits before the shift, since a byte of 0x80 or more
    // shifted by 24 would not fit a signed int. Bytes 0, 0, 1, 44 give 300.
    auto be32 = [&](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0) return std::nullopt;
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

// A coordinate: a plain number, or px; nullopt for anything else (percentages, other units, junk).
std::optional<float> svgCoordinate(const char* text) {
    if (!text || !*text || std::isspace(static_cast<unsigned char>(*text))) return std::nullopt;
    char* rest = nullptr;
    const float value = std::strtof(text, &rest);
    if (rest == text || !std::isfinite(value) || (std::strcmp(rest, "") != 0 && std::strcmp(rest, "px") != 0))
        return std::nullopt;
    return value;
}

// An attribute outside the list, such as transform or opacity, could change the look in ways the
// uniformity test does not model, so callers answer No. A node without attributes passes.
bool onlyAttributes(const pugi::xml_node& node, std::initializer_list<std::string_view> allowed) {
    for (const pugi::xml_attribute& a : node.attributes())
        if (std::find(allowed.begin(), allowed.end(), std::string_view(a.name())) == allowed.end()) return false;
    return true;
}

// The axis along which a linear gradient stays the same, from its end points as written (SVG's defaults
// filled in): ends with the same x vary only with y.
SvgUniformity gradientUniformity(const pugi::xml_node& gradient) {
    if (!onlyAttributes(gradient, {"id", "x1", "y1", "x2", "y2", "gradientUnits"})) return SvgUniformity::No;
    for (const pugi::xml_node& stop : gradient.children())
        if (stop.type() == pugi::node_element && std::strcmp(stop.name(), "stop") != 0) return SvgUniformity::No;
    // The ends are compared as text, not as numbers. With none of the four written, x runs from 0%
    // to 100% and both y are 0%, so the colour varies only with x and the result is AlongY.
    const std::string_view x1 = gradient.attribute("x1").as_string("0%"),
                           x2 = gradient.attribute("x2").as_string("100%");
    const std::string_view y1 = gradient.attribute("y1").as_string("0%"), y2 = gradient.attribute("y2").as_string("0%");
    if (x1 == x2 && y1 != y2) return SvgUniformity::AlongX;
    if (y1 == y2 && x1 != x2) return SvgUniformity::AlongY;
    return SvgUniformity::No;
}

// Answers No at the first thing it cannot vouch for, since a wrong yes would have the art drawn
// from a single strip and lose detail.
SvgUniformity uniformityOf(const pugi::xml_node& root) {
    if (std::strcmp(root.name(), "svg") != 0) return SvgUniformity::No;
    const auto box = viewBoxSize(root.attribute("viewBox").as_string(nullptr));
    float boxX = 0, boxY = 0;
    // viewBoxSize returns only the size, so the origin is read again here; without a viewBox it
    // stays at 0, 0.
    if (box) std::istringstream(root.attribute("viewBox").as_string()) >> boxX >> boxY;
    const auto boxW = box ? std::optional<float>(box->x) : svgLength(root.attribute("width").as_string(nullptr));
    const auto boxH = box ? std::optional<float>(box->y) : svgLength(root.attribute("height").as_string(nullptr));
    // This plain read of the origin would stop at a comma, so a viewBox written with commas is
    // refused.
    if (!boxW || !boxH || std::strchr(root.attribute("viewBox").as_string(), ',')) return SvgUniformity::No;

    // Gathered before any rectangle is looked at, so a rectangle may refer to a gradient defined
    // after it.
    std::unordered_map<std::string, SvgUniformity> gradients;
    for (const pugi::xml_node& defs : root.children("defs"))
        for (const pugi::xml_node& g : defs.children()) {
            if (g.type() != pugi::node_element) continue;
            if (std::strcmp(g.name(), "linearGradient") != 0) return SvgUniformity::No;
            gradients[g.attribute("id").as_string()] = gradientUniformity(g);
        }
    SvgUniformity found = SvgUniformity::No;
    bool drawn = false;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        if (name == "defs" || name == "title" || name == "desc") continue;
        if (name != "rect" || !onlyAttributes(child, {"x", "y", "width", "height", "fill"})) return SvgUniformity::No;
        const auto x = svgCoordinate(child.attribute("x").as_string("0"));
        const auto y = svgCoordinate(child.attribute("y").as_string("0"));
        const auto w = svgCoordinate(child.attribute("width").as_string(nullptr));
        const auto h = svgCoordinate(child.attribute("height").as_string(nullptr));
        // A rectangle must cover the whole box, or its edge would show. In a box 100 wide from 0,
        // x = -10 with width 120 reaches 110 and passes; x = 10 leaves a gap and fails. A missing
        // width or height is refused too.
        if (!x || !y || !w || !h || *x > boxX || *y > boxY || *x + *w < boxX + *boxW || *y + *h < boxY + *boxH)
            return SvgUniformity::No;
        const std::string_view fill = child.attribute("fill").as_string("#000");
        SvgUniformity paint = SvgUniformity::No;
        if (fill.starts_with('#')) {
            drawn = true;
            continue;  // a flat colour is the same both ways
        }
        if (fill.starts_with("url(#") && fill.ends_with(')')) {
            // Strips the five characters of "url(#" and the closing bracket: "url(#sky)" has 9
            // characters, so 3 are taken from position 5.
            const auto g = gradients.find(std::string(fill.substr(5, fill.size() - 6)));
            if (g != gradients.end()) paint = g->second;
        }
        // Paint is still No for an unknown gradient id or a colour given by name. Gradients along
        // different axes together leave neither columns nor rows alike.
        if (paint == SvgUniformity::No || (found != SvgUniformity::No && paint != found)) return SvgUniformity::No;
        found = paint;
        drawn = true;
    }
    // Flat colours alone are uniform both ways, and AlongX is picked; a document that draws
    // nothing stays No.
    return drawn && found == SvgUniformity::No ? SvgUniformity::AlongX : found;
}

}  // namespace

SvgUniformity svgUniformity(std::string_view svg) {
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size(), pugi::parse_default)) return SvgUniformity::No;
    return uniformityOf(doc.document_element());
}

std::optional<Vec2> svgNaturalSize(std::string_view svg) {
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size(), pugi::parse_default)) return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "svg") != 0) return std::nullopt;
    const auto w = svgLength(root.attribute("width").as_string(nullptr));
    const auto h = svgLength(root.attribute("height").as_string(nullptr));
    const auto box = viewBoxSize(root.attribute("viewBox").as_string(nullptr));
    // A percentage width or height counts as absent here, because svgLength refuses it. One usable
    // side is completed from the viewBox's aspect: width 200 with a 400 by 100 box gives 200 by
    // 50.
    if (w && h) return Vec2{*w, *h};
    if (box && w) return Vec2{*w, *w * box->y / box->x};
    if (box && h) return Vec2{*h * box->x / box->y, *h};
    return box;
}

bool svgStretches(std::string_view svg) {
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size(), pugi::parse_default)) return false;
    const pugi::xml_node root = doc.document_element();
    // A missing attribute reads as an empty string and so counts as not stretching.
    return std::strcmp(root.name(), "svg") == 0 &&
           std::strcmp(root.attribute("preserveAspectRatio").as_string(), "none") == 0;
}

std::string svgResized(std::string_view svg, int width, int height) {
    pugi::xml_document doc;
    // The default flags drop the XML declaration; parse_declaration keeps it in the tree, so it is
    // written back with the rest.
    if (!doc.load_buffer(svg.data(), svg.size(), pugi::parse_default | pugi::parse_declaration)) return {};
    pugi::xml_node root = doc.document_element();
    for (const auto& [name, value] : {std::pair{"width", width}, std::pair{"height", height}}) {
        pugi::xml_attribute a = root.attribute(name);
        // An existing value, even "100%", is overwritten in place; only a missing attribute is
        // appended. The viewBox is left alone.
        if (!a) a = root.append_attribute(name);
        a.set_value(value);
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

// Throws ResourceError when no file is found or no size can be read, so a sprite that is returned
// has a natural width and height above zero.
std::shared_ptr<Sprite> AssetTraits<Sprite>::load(World& world, const std::string& path) {
    const auto file = world.services().resources->locate(path, {".svg", ".png"});
    if (!file) throw ResourceError(path, 0, "no such art (looked for .svg and .png)");
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    sprite->file = *file;
    sprite->vector = file->extension() == ".svg";
    std::optional<Vec2> size;
    if (sprite->vector) {
        std::ifstream in(*file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        size = svgNaturalSize(text.str());
        sprite->stretches = svgStretches(text.str());
        // Art that keeps its aspect stays at No, as the strip shortcut applies only to stretched
        // art.
        if (sprite->stretches) sprite->uniform = svgUniformity(text.str());
        // An SVG file that could not be opened gives empty text, which fails to parse and ends up
        // here as well.
        if (!size) throw ResourceError(file->string(), 0, "not an SVG document with a width and height or viewBox");
    } else {
        // Only the header is checked, so damaged pixel data goes unnoticed at this point.
        size = pngSize(*file);
        if (!size) throw ResourceError(file->string(), 0, "not a PNG image");
    }
    sprite->naturalWidth = size->x;
    sprite->naturalHeight = size->y;
    return sprite;
}

}  // namespace wh
