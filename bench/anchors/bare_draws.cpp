// A bare SDL program drawing what a battle frame draws, 60 times a second. The floor for a battle in a
// window. Two ways:
//   bare_draws SVG [SECONDS] [DRAWS]         a full-window background and DRAWS scaled, turned, blended
//                                            sprites of the game's own art (rasterised once)
//   bare_draws --trace FILE FONT BOLD [SECONDS]
//                                            the very draws of one of the game's frames (the game's script
//                                            command draw-trace writes them): its art rasterised once at
//                                            each size drawn, its texts rendered once, all drawn in order
//                                            every frame with plain SDL calls and nothing kept between
//                                            frames.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "anchor_window.hpp"

namespace {

// Clamps to 0..1 before scaling, since a tint of 1.2 would otherwise give 306 and wrap in the
// byte. Rounds to nearest, so 0.5 becomes 128.
Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255.0)); }

// One flat record for every kind of draw, so a frame replays from a plain vector without touching
// JSON again. Which fields count depends on kind: Clear and Rect read only color and, for Rect,
// to.
struct Draw {
    enum Kind { Clear, Sprite, Rect, Text, PushClip, PopClip } kind = Clear;
    // Not owned by the record: sprites with the same path and size share one texture, so freeing
    // it through one Draw would break the others.
    SDL_Texture* texture = nullptr;
    SDL_FRect to{};
    // Texels of the texture for a sprite, but the clip rectangle in target pixels for PushClip.
    SDL_Rect from{};
    // False when the source covers the whole picture; replay then passes no source rectangle.
    bool part = false;
    bool opaque = false;  // every pixel of the art is: copied, not blended, at full alpha
    // Degrees in SDL's sense, clockwise when positive.
    double rotation = 0;
    // Measured from the top left corner of to, as SDL_RenderCopyExF expects, not from the target's
    // origin.
    SDL_FPoint pivot{};
    int flip = 0;
    SDL_Color color{};
};

// Loads the frame's draws, rasterising each art file once per size and each text once.
std::vector<Draw> loadTrace(SDL_Renderer* renderer, const char* file, const char* font, const char* bold) {
    // Each line is one JSON object. A malformed line or a value of the wrong type throws to main,
    // which exits with 2; a missing file, art or font ends the program through fail with 3.
    std::ifstream in(file);
    if (!in) anchor::Window::fail("trace");
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> art;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    // Remembers the pixel scan per texture, because a sprite found in the art cache skips the
    // loading branch where the scan is done.
    std::map<SDL_Texture*, bool> opaqueArt;
    std::vector<Draw> draws;
    std::string text;
    while (std::getline(in, text)) {
        const nlohmann::json j = nlohmann::json::parse(text);
        Draw d;
        if (j.contains("clear")) {
            d.kind = Draw::Clear;
            const auto& c = j["clear"];
            d.color = {channel(c[0]), channel(c[1]), channel(c[2]), 255};
        } else if (j.contains("sprite")) {
            d.kind = Draw::Sprite;
            const auto& size = j["size"];
            const auto& source = j["source"];
            // The size belongs to the drawn part, while source holds fractions of the picture, so
            // dividing gives the size of the whole. A part 32 wide with a source width of 0.25
            // needs the art at 128. At least 1, so tiny sprites still get a surface.
            const int w = std::max(1, static_cast<int>(std::lround(size[0].get<double>() / source[2].get<double>())));
            const int h = std::max(1, static_cast<int>(std::lround(size[1].get<double>() / source[3].get<double>())));
            const std::string path = j["sprite"];
            // A reference into the map: a new key starts as null, and assigning below fills the
            // cache itself.
            SDL_Texture*& texture = art[{path, w, h}];
            if (!texture) {
                SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
                // Neither loader closes the stream here (the 0 says so for IMG_Load_RW), hence the
                // single close that follows on success and failure alike.
                SDL_Surface* surface =
                    rw ? (j["vector"].get<bool>() ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0)) : nullptr;
                if (rw) SDL_RWclose(rw);
                if (!surface) anchor::Window::fail("art");
                // A fixed format puts alpha in the top byte of each pixel, whatever the file held.
                // This copy serves only the scan; if the conversion fails, the art counts as not
                // opaque and is blended.
                SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
                bool opaque = argb != nullptr;
                // Rows are stepped by pitch, which may exceed the width in bytes. Both loops stop
                // at the first pixel that is not fully opaque.
                for (int y = 0; opaque && y < argb->h; ++y) {
                    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                      static_cast<std::ptrdiff_t>(y) * argb->pitch);
                    for (int x = 0; opaque && x < argb->w; ++x) opaque = (row[x] >> 24) == 255;
                }
                if (argb) SDL_FreeSurface(argb);
                texture = SDL_CreateTextureFromSurface(renderer, surface);
                SDL_FreeSurface(surface);
                opaqueArt[texture] = opaque;
            }
            d.texture = texture;
            d.opaque = opaqueArt[texture];
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            d.part = !(source[0] == 0 && source[1] == 0 && source[2] == 1 && source[3] == 1);
            // Turns fractions into texels of the actual texture: 0.5 of 128 gives 64. The width
            // and height stay at 1 or more.
            d.from = {static_cast<int>(source[0].get<double>() * tw), static_cast<int>(source[1].get<double>() * th),
                      std::max(1, static_cast<int>(source[2].get<double>() * tw)),
                      std::max(1, static_cast<int>(source[3].get<double>() * th))};
            const float sw = size[0], sh = size[1], px = j["pivot"][0], py = j["pivot"][1];
            // The trace gives the point where the pivot lands, SDL wants the top left corner:
            // centre 100, pivot 0.5 and width 40 put the left edge at 80.
            d.to = {j["centre"][0].get<float>() - px * sw, j["centre"][1].get<float>() - py * sh, sw, sh};
            d.pivot = {px * sw, py * sh};
            d.rotation = -j["rotation"].get<double>();
            d.flip = (j["flip"][0].get<bool>() ? SDL_FLIP_HORIZONTAL : 0) |
                     (j["flip"][1].get<bool>() ? SDL_FLIP_VERTICAL : 0);
            const auto& t = j["tint"];
            d.color = {channel(t[0]), channel(t[1]), channel(t[2]), channel(t[3])};
        } else if (j.contains("rect")) {
            d.kind = Draw::Rect;
            const auto& r = j["rect"];
            d.to = {r[0], r[1], r[2], r[3]};
            const auto& c = j["color"];
            d.color = {channel(c[0]), channel(c[1]), channel(c[2]), channel(c[3])};
        } else if (j.contains("text")) {
            d.kind = Draw::Text;
            const int px = std::max(1, static_cast<int>(std::lround(j["pixelSize"].get<double>())));
            const bool isBold = j["bold"];
            TTF_Font*& f = fonts[{px, isBold}];
            // An empty BOLD argument falls back to the regular font. Each size and weight is
            // opened once, on first use.
            if (!f) f = TTF_OpenFont(isBold && *bold ? bold : font, px);
            if (!f) anchor::Window::fail("font");
            const auto& box = j["box"];
            const std::string s = j["text"];
            // Rendered in white, because replay multiplies the texture by the draw's colour and
            // white takes on that colour exactly.
            SDL_Surface* surface = j["wrap"].get<bool>() ? TTF_RenderUTF8_Blended_Wrapped(
                                                               f, s.c_str(), {255, 255, 255, 255},
                                                               std::max(1, static_cast<int>(box[2].get<double>())))
                                                         : TTF_RenderUTF8_Blended(f, s.c_str(), {255, 255, 255, 255});
            // A text that yields no surface is dropped from the list instead of ending the run.
            if (!surface) continue;
            d.texture = SDL_CreateTextureFromSurface(renderer, surface);
            const float w = static_cast<float>(surface->w), h = static_cast<float>(surface->h);
            SDL_FreeSurface(surface);
            const int ha = j["align"][0], va = j["align"][1];
            const float bx = box[0], by = box[1], bw = box[2], bh = box[3];
            // Alignment 0 is left or top, 1 the middle, anything else right or bottom. With a box
            // at 10, 100 wide, and a text 40 wide, x is 10, 40 or 70. Rounding keeps the glyphs on
            // whole pixels.
            d.to = {std::round(bx + (ha == 0   ? 0
                                     : ha == 1 ? (bw - w) / 2
                                               : bw - w)),
                    std::round(by + (va == 0   ? 0
                                     : va == 1 ? (bh - h) / 2
                                               : bh - h)),
                    w, h};
            d.rotation = -j["rotation"].get<double>();
            // Text turns about the middle of its box, not its own: in the example above,
            // right-aligned text at 70 has its pivot at 60 - 70 = -10, outside the texture.
            d.pivot = {bx + bw / 2 - d.to.x, by + bh / 2 - d.to.y};
            const auto& c = j["color"];
            d.color = {channel(c[0]), channel(c[1]), channel(c[2]), channel(c[3])};
        } else if (j.contains("pushClip")) {
            d.kind = Draw::PushClip;
            const auto& r = j["pushClip"];
            d.from = {static_cast<int>(std::floor(r[0].get<double>())),
                      static_cast<int>(std::floor(r[1].get<double>())), static_cast<int>(std::ceil(r[2].get<double>())),
                      static_cast<int>(std::ceil(r[3].get<double>()))};
        } else if (j.contains("popClip")) {
            d.kind = Draw::PopClip;
        } else {
            continue;
        }
        draws.push_back(d);
    }
    return draws;
}

// Draws in list order, since later draws cover earlier ones. The textures must come from this same
// renderer.
void replay(SDL_Renderer* r, const std::vector<Draw>& draws) {
    std::vector<SDL_Rect> clips;
    for (const Draw& d : draws) {
        switch (d.kind) {
            case Draw::Clear:
                SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, 255);
                SDL_RenderClear(r);
                break;
            case Draw::Sprite:
            case Draw::Text:
                if (!d.texture) break;
                // Colour, alpha and blend mode stay on a texture until changed, and draws share
                // textures, so all three are set before each copy.
                SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
                SDL_SetTextureAlphaMod(d.texture, d.color.a);
                // A plain copy ignores alpha, so it is right only for opaque art at full alpha and
                // unturned. Texts never set opaque and are therefore always blended.
                SDL_SetTextureBlendMode(d.texture, d.opaque && d.color.a == 255 && d.rotation == 0
                                                       ? SDL_BLENDMODE_NONE
                                                       : SDL_BLENDMODE_BLEND);
                if (d.rotation == 0 && d.flip == 0 && !d.part) {
                    // Art rasterised at the size drawn goes on whole pixels at its own size: an unscaled blit.
                    int w = 0, h = 0;
                    SDL_QueryTexture(d.texture, nullptr, nullptr, &w, &h);
                    // Less than a pixel apart counts as the same size: art drawn 63.6 wide was
                    // rasterised at 64 and goes on at 64. Art of another size is scaled to the
                    // rounded destination.
                    const bool own =
                        std::abs(static_cast<float>(w) - d.to.w) < 1 && std::abs(static_cast<float>(h) - d.to.h) < 1;
                    const SDL_Rect at{static_cast<int>(std::lround(d.to.x)), static_cast<int>(std::lround(d.to.y)),
                                      own ? w : static_cast<int>(std::lround(d.to.w)),
                                      own ? h : static_cast<int>(std::lround(d.to.h))};
                    SDL_RenderCopy(r, d.texture, nullptr, &at);
                } else if (d.rotation == 0 && d.flip == 0)
                    SDL_RenderCopyF(r, d.texture, d.part ? &d.from : nullptr, &d.to);
                else
                    SDL_RenderCopyExF(r, d.texture, d.part ? &d.from : nullptr, &d.to, d.rotation, &d.pivot,
                                      static_cast<SDL_RendererFlip>(d.flip));
                break;
            case Draw::Rect:
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
                SDL_RenderFillRectF(r, &d.to);
                break;
            case Draw::PushClip:
                clips.push_back(d.from);
                // SDL copies the rectangle, so the vector may grow afterwards. The newest clip
                // replaces the one before it and is not intersected with it.
                SDL_RenderSetClipRect(r, &clips.back());
                break;
            case Draw::PopClip:
                // Returns to the enclosing clip, or to none; a pop without a push does no harm.
                if (!clips.empty()) clips.pop_back();
                SDL_RenderSetClipRect(r, clips.empty() ? nullptr : &clips.back());
                break;
        }
    }
    // A clip left open by the trace would otherwise carry over into the next frame's draws.
    SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--trace") {
        anchor::Window w(1280, 720);
        if (TTF_Init() != 0) anchor::Window::fail("TTF_Init");
        std::vector<Draw> draws;
        try {
            draws = loadTrace(w.renderer, argv[2], argv[3], argv[4]);
        } catch (const std::exception& e) {  // a malformed line of the trace
            std::fprintf(stderr, "bare_draws: %s: %s\n", argv[2], e.what());
            return 2;
        }
        // Started after loading, so rasterising art and text does not use up the running time.
        anchor::Pace pace(anchor::argSeconds(argc, argv, 5, 10));
        while (pace.frame()) {
            replay(w.renderer, draws);
            SDL_RenderPresent(w.renderer);
        }
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_draws SVG [SECONDS] [DRAWS] | bare_draws --trace FILE FONT BOLD [SECONDS]\n");
        return 2;
    }
    anchor::Window w(1280, 720);
    SDL_RWops* file = SDL_RWFromFile(argv[1], "rb");
    // Rasterised once at 64 by 64; the loop below stretches this one texture to each width.
    SDL_Surface* art = file ? IMG_LoadSizedSVG_RW(file, 64, 64) : nullptr;
    if (file) SDL_RWclose(file);
    if (!art) anchor::Window::fail("art");
    SDL_Texture* sprite = SDL_CreateTextureFromSurface(w.renderer, art);
    SDL_FreeSurface(art);
    const int draws = argc > 3 ? std::atoi(argv[3]) : 100;
    anchor::Pace pace(anchor::argSeconds(argc, argv, 2, 10));
    for (int frame = 0; pace.frame(); ++frame) {
        SDL_SetRenderDrawColor(w.renderer, 90, 140, 200, 255);
        SDL_RenderClear(w.renderer);
        for (int i = 0; i < draws; ++i) {
            // The factor 97 scatters the sprites and each frame moves them 2 pixels right,
            // wrapping at 1280: sprite 20 starts at 1940 % 1280 = 660.
            const float x = static_cast<float>((i * 97 + frame * 2) % 1280);
            const float y = static_cast<float>(300 + (i * 53) % 360);
            // Widths cycle through 64, 72, 80, 88 and 96, so four sprites in five are scaled.
            const SDL_FRect to{x, y, 64.0f + static_cast<float>(i % 5) * 8.0f, 64.0f};
            // Runs from 155 to 254, never 255, so each sprite has to be blended.
            SDL_SetTextureAlphaMod(sprite, static_cast<Uint8>(155 + i % 100));
            // Each sprite is turned 7 degrees further than the last, about its own centre since
            // the pivot is null.
            SDL_RenderCopyExF(w.renderer, sprite, nullptr, &to, std::fmod(static_cast<double>(i) * 7, 360.0), nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(w.renderer);
    }
    // Must come before w leaves scope, because its destructor destroys the renderer the texture
    // belongs to.
    SDL_DestroyTexture(sprite);
    return 0;
}
