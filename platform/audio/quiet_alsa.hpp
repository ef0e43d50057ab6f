#pragma once

namespace wh {

// ALSA's library prints its own lines on stderr while SDL probes for a sound device, nine of them when
// there is no sound card, before the game can say "no sound device" once in its own words. This turns
// the library's printing off for the process; SDL's error text still tells the game what failed.
// Does nothing where ALSA is not present.
void silenceAlsaMessages();

}  // namespace wh
