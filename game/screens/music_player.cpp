/*
 * Polls the source each frame and, once it has stopped playing, starts the next clip; with 3
 * tracks the index runs 0, 1, 2, 0.
 */
#include "game/screens/music_player.hpp"

#include "platform/core/world.hpp"

namespace wh {

void MusicPlayer::start() {
    audioSource = getComponent<AudioSource>();
    audioSource->setClip(musics.at(0));
    audioSource->play();
}

void MusicPlayer::update() {
    if (audioSource->isPlaying()) return;
    currentMusic += 1;
    if (currentMusic >= static_cast<std::int32_t>(musics.size())) currentMusic = 0;
    audioSource->setClip(musics[static_cast<std::size_t>(currentMusic)]);
    audioSource->play();
}

}  // namespace wh
