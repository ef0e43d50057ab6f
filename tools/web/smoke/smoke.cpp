// Touches each library of the browser prefix once, with a real result checked, so that a missing
// codec, an unlinked symbol or a library built without its data fails here with a clear line.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <emscripten.h>
#include <utf8proc.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>

// node has no Web Audio: a stand-in AudioContext, just enough for SDL's emscripten audio driver, so
// that the driver the browser uses runs here too, and with it the JS library functions it needs
// ($autoResumeAudioContext when it opens, $dynCall when it asks for samples).
EM_JS(void, fake_web_audio, (), {
    globalThis.navigator = globalThis.navigator || {};
    globalThis.document = globalThis.document || {getElementById : function(){return null; },
      addEventListener : function() {}
}
;
globalThis.AudioContext = function() {
    this.sampleRate = 44100;
    this.state = 'running';
    this.destination = {};
};
AudioContext.prototype.createScriptProcessor = function(size, inputs, outputs) {
    // The size and channel count SDL asks for are kept, so that pull_audio can build output arrays
    // of the same shape.
    var node = {bufferSize : size, channels : outputs};
    node.connect = node.disconnect = function(){};
    // Nothing here fires audio events by itself; the node is parked on Module so that pull_audio
    // can find it and call the handler SDL attaches.
    Module.smokeProcessor = node;
    return node;
};
AudioContext.prototype.resume = AudioContext.prototype.close = function() { return Promise.resolve(); };
});

// Asks SDL's audio callback for one buffer, as the browser would, and returns the largest sample.
EM_JS(double, pull_audio, (), {
    var node = Module.smokeProcessor;
    if (!node || !node.onaudioprocess) return -1;
    var channels = [];
    for (var c = 0; c < node.channels; ++c) channels.push(new Float32Array(node.bufferSize));
    node.onaudioprocess({
      outputBuffer : {
        // The arrays are handed over by reference, so whatever the callback writes is still in
        // channels when the peak is taken.
        numberOfChannels : node.channels,
        getChannelData : function(c) { return channels[c]; }
}
});
var peak = 0;
channels.forEach(function(data) { data.forEach(function(v) { peak = Math.max(peak, Math.abs(v)); }); });
return peak;
});

namespace {

// A failed check doesn't end the run; main turns this count into the last line and the exit
// status.
int failures = 0;

// Prints one line per check and returns nothing, so callers test a pointer again before they use
// it.
void check(bool ok, const char* what, const std::string& detail = {}) {
    // SDL keeps its last error string around: show it only where it explains a failure.
    bool show = !ok && !detail.empty();
    std::printf("%s %s%s%s\n", ok ? "ok  " : "FAIL", what, show ? ": " : "", show ? detail.c_str() : "");
    if (!ok) ++failures;
}

bool in_browser() {
    return EM_ASM_INT({ return typeof window != = 'undefined'; }) != 0;
}

// The sides differ, so a loader that swapped width and height would not pass the 32x16 check.
constexpr char kSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='16'>"
    "<rect x='0' y='0' width='32' height='16' fill='#ff0000'/></svg>";

// 1x1 opaque green PNG: checks that stb, not a missing libpng, decodes PNG.
constexpr unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                  0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
                                  0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x08,
                                  0xd7, 0x63, 0x60, 0xf8, 0xcf, 0x00, 0x00, 0x02, 0x02, 0x01, 0x00, 0x7b, 0x0f, 0x8a,
                                  0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Converts to RGBA32 first, so a pixel is four bytes whatever the surface's own format. Rows may
// be padded, hence pitch rather than width: with a pitch of 128, pixel (16, 8) lies at 8 * 128 +
// 16 * 4 = 1088. The coordinates are not checked and must lie inside the surface. A failed
// conversion gives 0, which cannot pass for opaque red.
Uint32 pixel_at(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return 0;
    Uint32 p = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4);
    SDL_FreeSurface(rgba);
    return p;
}

}  // namespace

int main() {
    // node has no canvas: SDL's dummy video driver stands in there.
    if (!in_browser()) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        fake_web_audio();
    }
    check(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == 0, "SDL_Init video+audio", SDL_GetError());
    SDL_version v;
    // Reports the library that was linked, whereas the SDL_VERSION macro would only repeat the
    // headers.
    SDL_GetVersion(&v);
    check(v.major == 2 && v.minor == 26, "SDL 2.26", std::to_string(v.minor) + "." + std::to_string(v.patch));
    SDL_Window* window = SDL_CreateWindow("smoke", 0, 0, 64, 64, 0);
    check(window != nullptr, "SDL_CreateWindow", SDL_GetError());
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    check(renderer != nullptr, "SDL_CreateRenderer", SDL_GetError());

    int image_flags = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    check((image_flags & IMG_INIT_PNG) != 0, "IMG_Init PNG", IMG_GetError());
    // The size leaves out the string's closing NUL, and the final 1 has the loader close the
    // stream even when decoding fails.
    SDL_Surface* svg = IMG_Load_RW(SDL_RWFromConstMem(kSvg, sizeof kSvg - 1), 1);
    check(svg && svg->w == 32 && svg->h == 16, "SVG from memory is 32x16", IMG_GetError());
    if (svg) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel_at(svg, 16, 8), SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32), &r, &g, &b, &a);
        check(r == 255 && g == 0 && b == 0 && a == 255, "SVG rasterised red");
        SDL_FreeSurface(svg);
    }
    SDL_Surface* png = IMG_Load_RW(SDL_RWFromConstMem(kPng, sizeof kPng), 1);
    check(png && png->w == 1 && png->h == 1, "PNG from memory", IMG_GetError());
    if (png) SDL_FreeSurface(png);

    check(TTF_Init() == 0, "TTF_Init", TTF_GetError());
    TTF_Font* font = TTF_OpenFont("/smoke/font.ttf", 24);
    check(font != nullptr, "TTF_OpenFont", TTF_GetError());
    if (font) {
        // The text holds letters that take two bytes in UTF-8. The size limits below are loose, so
        // that they don't hang on the font's exact metrics.
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Kale ışık", SDL_Color{255, 255, 255, 255});
        check(text && text->w > 40 && text->h > 10, "TTF_RenderUTF8_Blended", TTF_GetError());
        if (text) SDL_FreeSurface(text);
        TTF_CloseFont(font);
    }

    int mix_flags = Mix_Init(MIX_INIT_OGG);
    check((mix_flags & MIX_INIT_OGG) != 0, "Mix_Init OGG", Mix_GetError());
    check(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0, "Mix_OpenAudio", Mix_GetError());
    // The driver name is null when audio never started, so it is tested first; std::string then
    // compares the text and not the pointers.
    check(SDL_GetCurrentAudioDriver() && SDL_GetCurrentAudioDriver() == std::string("emscripten"), "SDL audio driver",
          SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none");
    Mix_Chunk* chunk = Mix_LoadWAV("/smoke/sound.ogg");
    check(chunk && chunk->alen > 0, "Ogg Vorbis decoded", Mix_GetError());
    if (chunk) {
        // Channel -1 means the first free one and 0 means no repeats. The result is a channel
        // number, so 0 counts as success.
        check(Mix_PlayChannel(-1, chunk, 0) >= 0, "Mix_PlayChannel", Mix_GetError());
        if (!in_browser()) {
            double peak = 0;
            // The first buffers may be silent, so up to eight are pulled until one has sound.
            // Without a processor each pull gives -1, the loop runs out and the check below fails.
            for (int i = 0; i < 8 && peak <= 0; ++i) peak = pull_audio();
            check(peak > 0.01, "mixed samples reach Web Audio", std::to_string(peak));
        }
        Mix_HaltChannel(-1);
        Mix_FreeChunk(chunk);
    }
    // Loads the same file as music, which SDL_mixer decodes while it plays instead of all at once
    // as for a chunk.
    Mix_Music* music = Mix_LoadMUS("/smoke/sound.ogg");
    check(music != nullptr, "Ogg Vorbis music", Mix_GetError());
    if (music) Mix_FreeMusic(music);

    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 10.0f);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.0f);
    // Fifty steps of 1/50 make one second of free fall from height 10, with no ground to stop it.
    // Box2D updates velocity before position, so the drop is 10 * (1 + 2 + ... + 50) / 2500 = 5.1
    // and the body ends near 4.9, clear of the limit of 6.
    for (int i = 0; i < 50; ++i) world.Step(1.0f / 50.0f, 8, 3);
    check(body->GetPosition().y < 6.0f, "box2d body falls", std::to_string(body->GetPosition().y));

    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string("<words lang='TR'><w>kale</w><w>ışık</w></words>");
    // A missing node or attribute reads as an empty string in pugixml, so the chain needs no null
    // tests. The //w query also needs a library built with XPath.
    check(parsed && doc.child("words").attribute("lang").as_string() == std::string("TR") &&
              doc.select_nodes("//w").size() == 2,
          "pugixml parse and XPath", parsed.description());

    // Dotless ı (0x0131) becomes plain ASCII I, and a Cyrillic letter covers the tables beyond
    // Latin.
    check(utf8proc_toupper(0x0131) == 'I' && utf8proc_toupper(0x0439) == 0x0419, "utf8proc_toupper");

    nlohmann::json json = nlohmann::json::parse(R"({"best": 42, "lang": "TR"})");
    // Objects are kept sorted by key and dump() adds no spaces, so the output can be compared as
    // an exact string.
    check(json.at("best").get<int>() == 42 && json.dump() == R"({"best":42,"lang":"TR"})", "nlohmann::json");

    // Teardown runs from the users of SDL down to SDL itself: the mixer's device, the renderer
    // before its window, then the font and image libraries.
    Mix_CloseAudio();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    std::printf("%s\n", failures == 0 ? "smoke: all ok" : "smoke: FAILED");
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
