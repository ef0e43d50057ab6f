#pragma once

#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/operations.hpp"

namespace wh {

// Plays the music tracks one after another, in a loop. Muting its source keeps it playing silently, so
// the playlist moves on while the music is switched off.
class MusicPlayer : public Component {
  public:
    Ref<AudioSource> audioSource;
    std::vector<Asset<AudioClip>> musics;
    std::int32_t currentMusic = 0;

    void describe(Fields& f) override {
        f.ref("audioSource", audioSource);
        f.asset("musics", musics);
        f.value("currentMusic", currentMusic);
    }
    void start() override;
    void update() override;
};

}  // namespace wh
