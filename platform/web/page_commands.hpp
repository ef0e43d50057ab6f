#pragma once

namespace wh {

struct Application;
class World;

// Lets the page, and a test that drives the browser, run script commands on the running game between
// two frames: `dump`, `expect`, `set`, `call`, the game's own commands, and `locate PATH`, which prints
// where a UI element's centre is in the page's CSS pixels (where a finger would tap it). From the page's
// script: Module.ccall('wordhold_page_command', 'string', ['string'], ['dump Canvas']) gives
// {"code": 0, "out": "...", "err": ""}, the exit code and output that the headless runner would give.
void openPageCommands(World& world, const Application& app);

}  // namespace wh
