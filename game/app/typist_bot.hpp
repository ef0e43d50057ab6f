#pragma once

namespace wh {

class ScriptDriver;

// The script command `bot CPS [WRONG]`: a simulated typist that types the current target's word at CPS
// characters per second, with WRONG wrong letters per hundred, through the same typed-text intake as a
// hardware keyboard. `bot 0` stops it. Used by tests, benchmarks and whoever balances the waves.
void registerTypistBot(ScriptDriver& driver);

}  // namespace wh
