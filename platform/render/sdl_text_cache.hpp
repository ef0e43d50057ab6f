#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/font_bytes.hpp"
#include "platform/render/render_backend.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name for it

namespace wh {

struct TextCacheLimits {
    std::size_t maxEntries = 1024;
    std::size_t maxTextureBytes = std::size_t{48} << 20;
};

// Text laid out and rasterised with SDL_ttf, cached by (string, point size, bold, wrap width), least
// recently used first out. Text is rasterised white and tinted when drawn, so a colour change or a fade
// costs nothing; a text is rasterised once per horizontal alignment only when it has several lines.
// Measuring lays text out (line breaks and sizes) without rasterising it.
class SdlTextCache {
  public:
    // `bold` may be empty: the regular face is then emboldened.
    SdlTextCache(SDL_Renderer* renderer, FontBytes regular, FontBytes bold, TextCacheLimits limits, RenderStats& stats);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    struct Entry {
        std::string key;
        std::string lines;  // the text with a "\n" at every break, wrapping included
        int lineCount = 0;
        int width = 0;
        int height = 0;
        int pointSize = 0;
        bool bold = false;
        std::array<SDL_Texture*, 3> textures{};  // per HorizontalAlign; single lines use the first
        std::array<int, 3> textureWidth{};
        std::array<int, 3> textureHeight{};
    };

    // The layout of a text at a line height in pixels, wrapped at wrapWidth pixels when wrapWidth > 0.
    Entry& layout(std::string_view text, float pixelSize, bool bold, int wrapWidth);
    // The white texture of a laid-out text, rasterised on first use; null for text without glyphs.
    SDL_Texture* texture(Entry& entry, HorizontalAlign align, int& width, int& height);

    int pointSizeFor(float pixelSize) const;
    std::size_t size() const { return index_.size(); }

  private:
    TTF_Font* font(int pointSize, bool bold);
    void computeLayout(Entry& entry, std::string_view text, int wrapWidth);
    void wrapParagraph(TTF_Font* f, std::string_view paragraph, int wrapWidth, std::string& out, int& lines);
    int lineWidth(TTF_Font* f, std::string_view line);
    void evict();
    static void release(Entry& entry);

    SDL_Renderer* renderer_;
    FontBytes regular_;
    FontBytes bold_;
    TextCacheLimits limits_;
    RenderStats& stats_;
    float lineSkipPerPoint_ = 1.17f;

    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t textureBytes_ = 0;
    std::map<int, TTF_Font*> fonts_;  // by point size * 2 + bold
    std::string key_;                 // reused to look up without allocating
    std::string scratch_;
};

}  // namespace wh
