#include "platform/web/browser_frames.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <iostream>
#include <utility>

namespace wh {

namespace {

constexpr float DPI_PER_PIXEL_RATIO = 160;

std::function<bool()>& currentFrame() {
    static std::function<bool()> frame;
    return frame;
}

void runOneFrame() {
    bool goOn = false;
    try {
        goOn = currentFrame()();
    } catch (const std::exception& e) {
        std::cerr << "wordhold: " << e.what() << '\n';
        showFailureInPage(e.what());
    }
    if (!goOn) emscripten_cancel_main_loop();
}

}  // namespace

float browserScreenDpi() { return static_cast<float>(emscripten_get_device_pixel_ratio()) * DPI_PER_PIXEL_RATIO; }

void runBrowserFrames(std::function<bool()> frame) {
    currentFrame() = std::move(frame);
    // 0 frames a second: the browser's animation frames, which follow the display and stop in a hidden tab.
    emscripten_set_main_loop(runOneFrame, 0, 1);
    std::terminate();  // not reached: the browser owns the loop from here
}

void showGameInPage() {
    static bool shown = false;
    if (shown) return;
    shown = true;
    EM_ASM({
        if (Module['wordholdShown']) Module['wordholdShown']();
    });
}

void showFailureInPage(const std::string& reason) {
    EM_ASM(
        {
            if (Module['wordholdFailed']) Module['wordholdFailed'](UTF8ToString($0));
        },
        reason.c_str());
}

}  // namespace wh
