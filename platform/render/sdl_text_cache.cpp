/*
 * Turns strings into laid-out lines and then into textures, keeping both for reuse in least
 * recently used order. A caller first asks for a layout, which finds or makes the entry, puts it
 * at the front of the list and evicts from the back. It then passes that entry on for its texture,
 * which is rendered on first need and counted against a byte budget. That order matters, because
 * eviction spares the front entry alone. Fonts are opened per point size and weight and shared by
 * measuring and rendering.
 */
#include "platform/render/sdl_text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace wh {

namespace {

// SDL_ttf reports the line skip in whole pixels, so probing at 100 points gives the ratio in steps
// of 0.01, where 10 points would give steps of 0.1.
constexpr int PROBE_POINT_SIZE = 100;
constexpr std::size_t MAX_OPEN_FONTS = 48;

// The byte length of the first `count` code points of a UTF-8 string.
std::size_t utf8Prefix(std::string_view text, int count) {
    std::size_t i = 0;
    while (i < text.size() && count > 0) {
        // Takes the lead byte, then the continuation bytes (10xxxxxx) after it, so a cut never
        // splits a character: for "éa" and a count of 1 the result is 2.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        --count;
    }
    return i;
}

// Numbers go into the key as fixed-width raw bytes, so no separator is needed and the text that
// follows cannot be mistaken for digits.
void appendRaw(std::string& key, std::int32_t value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof bytes);
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, FontBytes regular, FontBytes bold, TextCacheLimits limits,
                           RenderStats& stats)
    : renderer_(renderer), regular_(std::move(regular)), bold_(std::move(bold)), limits_(limits), stats_(stats) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    // Pixel sizes cannot be turned into point sizes until this probe has set the ratio.
    TTF_Font* probe = font(PROBE_POINT_SIZE, false);
    if (!probe) throw std::runtime_error(std::string("cannot open the font: ") + TTF_GetError());
    lineSkipPerPoint_ = static_cast<float>(TTF_FontLineSkip(probe)) / PROBE_POINT_SIZE;
}

SdlTextCache::~SdlTextCache() {
    // Textures go while the renderer must still exist, and the fonts are closed before SDL_ttf
    // shuts down.
    for (Entry& e : entries_) release(e);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
}

// `pixelSize` is the height of a line, not of a glyph: if the probe skips 120 pixels at 100
// points, the ratio is 1.2 and 36 pixels give 30 points.
int SdlTextCache::pointSizeFor(float pixelSize) const {
    return std::max(1, static_cast<int>(std::lround(pixelSize / lineSkipPerPoint_)));
}

// Null when the font cannot be opened. A pointer from an earlier call dangles once a new size
// finds the map full, so fetch it again rather than store it.
TTF_Font* SdlTextCache::font(int pointSize, bool bold) {
    // The low bit holds the weight: 24 points is 48 regular and 49 bold.
    const int key = pointSize * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Fonts are cheap to reopen from memory; a game uses a handful of sizes, so a full map means sizes are
    // animating and the old ones will not come back soon.
    if (fonts_.size() >= MAX_OPEN_FONTS) {
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    const bool ownBold = bold && !bold_.empty();
    const FontBytes& bytes = ownBold ? bold_ : regular_;
    // SDL reads the bytes in place, so they must stay put while the font is open. The 1 below
    // hands the stream to the font to close.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pointSize) : nullptr;
    if (!f) return nullptr;
    // Without a bold face, SDL_ttf thickens the regular one.
    if (bold && !ownBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts_.emplace(key, f);
    return f;
}

int SdlTextCache::lineWidth(TTF_Font* f, std::string_view line) {
    if (line.empty()) return 0;
    // SDL_ttf wants a terminated string, which a view into a longer text is not.
    scratch_.assign(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy wrapping: words join the line while it fits. `lines` runs on across paragraphs, so a
// break is written before every line but the first of the whole text.
void SdlTextCache::wrapParagraph(TTF_Font* f, std::string_view paragraph, int wrapWidth, std::string& out, int& lines) {
    auto emit = [&](std::string_view line) {
        if (lines > 0) out += '\n';
        out.append(line);
        ++lines;
    };
    std::string line;
    std::string candidate;
    std::size_t start = 0;
    // `<=` lets an empty paragraph through once, with an empty word, so a blank line survives.
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        std::string_view word = paragraph.substr(start, end - start);
        start = end + 1;
        candidate = line;
        if (!line.empty()) candidate += ' ';
        candidate.append(word);
        if (lineWidth(f, candidate) <= wrapWidth) {
            line = candidate;
            continue;
        }
        if (!line.empty()) emit(line);
        // A word wider than the box is cut where it stops fitting, at least one letter a line.
        while (word.size() > 1 && lineWidth(f, word) > wrapWidth) {
            scratch_.assign(word);
            int extent = 0, count = 0;
            TTF_MeasureUTF8(f, scratch_.c_str(), wrapWidth, &extent, &count);
            // With letters 10 pixels wide and a box of 100, a 25-letter word gives two lines of
            // 10, and the last 5 start a line that later words may join.
            const std::size_t cut = utf8Prefix(word, std::max(1, count));
            if (cut >= word.size()) break;
            emit(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        line.assign(word);
    }
    emit(line);
}

void SdlTextCache::computeLayout(Entry& entry, std::string_view text, int wrapWidth) {
    TTF_Font* f = font(entry.pointSize, entry.bold);
    // SDL_ttf draws no line after a final break; neither does the layout.
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    entry.lines.clear();
    entry.lineCount = 0;
    if (f) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view paragraph = text.substr(start, end - start);
            if (wrapWidth > 0) {
                wrapParagraph(f, paragraph, wrapWidth, entry.lines, entry.lineCount);
            } else {
                if (entry.lineCount > 0) entry.lines += '\n';
                entry.lines.append(paragraph);
                ++entry.lineCount;
            }
            start = end + 1;
        }
    }
    // Measured after wrapping, since the widest line is often narrower than the box.
    entry.width = 0;
    for (std::size_t start = 0; f && start <= entry.lines.size();) {
        std::size_t end = entry.lines.find('\n', start);
        if (end == std::string::npos) end = entry.lines.size();
        entry.width = std::max(entry.width, lineWidth(f, std::string_view(entry.lines).substr(start, end - start)));
        start = end + 1;
    }
    const int lineSkip = f ? TTF_FontLineSkip(f) : 0;
    // Empty text still takes up one line's height, though its width is 0.
    entry.height = std::max(1, entry.lineCount) * lineSkip;
}

SdlTextCache::Entry& SdlTextCache::layout(std::string_view text, float pixelSize, bool bold, int wrapWidth) {
    const int pointSize = pointSizeFor(pixelSize);
    key_.clear();
    key_ += bold ? 'b' : 'r';
    appendRaw(key_, pointSize);
    // Zero and negative widths both mean no wrapping, so they share an entry.
    appendRaw(key_, std::max(0, wrapWidth));
    key_.append(text);
    if (auto it = index_.find(key_); it != index_.end()) {
        // Splicing moves the node without copying it, so iterators in the index stay valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return *it->second;
    }
    Entry& entry = entries_.emplace_front();
    entry.key = key_;
    entry.pointSize = pointSize;
    entry.bold = bold;
    computeLayout(entry, text, wrapWidth);
    index_.emplace(entry.key, entries_.begin());
    evict();
    return entry;
}

// Pass the entry that `layout` returned last: the eviction below could otherwise destroy it. On
// null, `width` and `height` are left untouched.
SDL_Texture* SdlTextCache::texture(Entry& entry, HorizontalAlign align, int& width, int& height) {
    // A single line looks the same in any alignment, so it uses slot 0 alone.
    const std::size_t slot = entry.lineCount > 1 ? static_cast<std::size_t>(align) : 0;
    if (!entry.textures[slot]) {
        if (entry.width <= 0) return nullptr;
        TTF_Font* f = font(entry.pointSize, entry.bold);
        if (!f) return nullptr;
        // The key holds no colour, so glyphs are white, which colour modulation can turn into any
        // other.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = nullptr;
        if (entry.lineCount > 1) {
            static constexpr int WRAPPED_ALIGN[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                                     TTF_WRAPPED_ALIGN_RIGHT};
            // The font is shared and remembers the alignment of the last text, so it is set each
            // time.
            TTF_SetFontWrappedAlign(f, WRAPPED_ALIGN[slot]);
            // The breaks are already in the text, so SDL_ttf only has to honour them.
            surface = TTF_RenderUTF8_Blended_Wrapped(f, entry.lines.c_str(), white, 0);
        } else {
            surface = TTF_RenderUTF8_Blended(f, entry.lines.c_str(), white);
        }
        if (!surface) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
        const int w = surface->w, h = surface->h;
        SDL_FreeSurface(surface);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        entry.textures[slot] = t;
        entry.textureWidth[slot] = w;
        entry.textureHeight[slot] = h;
        // Four bytes a pixel: 200 x 40 counts as 32,000. Eviction must subtract by the same
        // formula.
        textureBytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        ++stats_.textRasterisations;
        evict();
    }
    width = entry.textureWidth[slot];
    height = entry.textureHeight[slot];
    return entry.textures[slot];
}

// Leaves `textureBytes_` alone; a caller that goes on using the cache subtracts first, while the
// pointers still tell which slots are filled.
void SdlTextCache::release(Entry& entry) {
    for (SDL_Texture*& t : entry.textures) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    }
}

void SdlTextCache::evict() {
    // The front entry is the one being drawn; it stays even when it alone is over the budget.
    while (entries_.size() > 1 && (entries_.size() > limits_.maxEntries || textureBytes_ > limits_.maxTextureBytes)) {
        Entry& last = entries_.back();
        for (std::size_t i = 0; i < last.textures.size(); ++i)
            if (last.textures[i])
                textureBytes_ -= static_cast<std::size_t>(last.textureWidth[i]) *
                                 static_cast<std::size_t>(last.textureHeight[i]) * 4;
        release(last);
        // The index entry goes first, while the key it is looked up by still exists.
        index_.erase(last.key);
        entries_.pop_back();
    }
}

}  // namespace wh
