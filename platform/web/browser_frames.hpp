#pragma once

#include <functional>
#include <string>

namespace wh {

// The density the browser implies: 160 dots per inch for each device pixel per CSS pixel, the baseline
// that phones' own density classes use (a CSS pixel is meant to look the same size on every screen).
float browserScreenDpi();

// Hands the frame loop to the browser: `frame` runs once per animation frame for as long as the page is
// open, paused by the browser while the tab is hidden. It returns false to stop the loop. Never returns,
// and the caller's locals are not safe to use from `frame`: the browser calls it from its own stack, which
// reuses the caller's, so the frame keeps what it needs by value or on the heap.
[[noreturn]] void runBrowserFrames(std::function<bool()> frame);

// Tells the page that the game is on screen (the page hides its loading notice), once.
void showGameInPage();
// Tells the page that the game stopped, with the reason, in place of a vanished canvas.
void showFailureInPage(const std::string& reason);

}  // namespace wh
