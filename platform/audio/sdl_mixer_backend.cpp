#include "platform/audio/sdl_mixer_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/quiet_alsa.hpp"
#include "platform/services/log.hpp"

namespace wh {

namespace {

// A voice id packs a serial above the slot it plays on: a channel number, or the music stream.
constexpr int SLOT_BITS = 8;
constexpr VoiceId SLOT_MASK = (VoiceId{1} << SLOT_BITS) - 1;
constexpr int MUSIC_SLOT = static_cast<int>(SLOT_MASK);
constexpr int CHUNK_SAMPLES = 1024;  // about 23 ms at 44.1 kHz: a keypress is heard at once

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

static_assert(SdlMixerBackend::CHANNELS < MUSIC_SLOT);

struct SdlMixerBackend::Decoded {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;

    ~Decoded() { release(); }
    void release() {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
        chunk = nullptr;
        music = nullptr;
    }
};

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(Log& log, std::string& error) {
    silenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, 2, CHUNK_SAMPLES) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Loads the decoders up front rather than at the first sound of a battle.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_OPUS);
    Mix_AllocateChannels(CHANNELS);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(log));
}

SdlMixerBackend::SdlMixerBackend(Log& log) : log_(log), channelVoices_(CHANNELS, 0) {}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (const auto& d : decoded_) d->release();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::prepare(AudioClip& clip) {
    if (clip.decoded) return true;
    if (failed_.contains(clip.path)) return false;
    auto decoded = std::make_shared<Decoded>();
    const std::string file = clip.file.string();
    if (clip.streamed)
        decoded->music = Mix_LoadMUS(file.c_str());
    else
        decoded->chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!decoded->music && !decoded->chunk) {
        log_.write("audio: cannot play " + file + ": " + Mix_GetError());
        failed_.insert(clip.path);
        return false;
    }
    decoded_.push_back(decoded);
    clip.decoded = decoded;
    return true;
}

int SdlMixerBackend::freeChannel() const {
    for (int i = 0; i < CHANNELS; ++i)
        if (!Mix_Playing(i)) return i;
    // All busy: the sound that has played longest gives way.
    return static_cast<int>(std::min_element(channelVoices_.begin(), channelVoices_.end()) - channelVoices_.begin());
}

int SdlMixerBackend::channelOf(VoiceId voice) const {
    const int slot = static_cast<int>(voice & SLOT_MASK);
    if (voice == 0) return CHANNELS;
    if (slot == MUSIC_SLOT) return musicVoice_ == voice ? -1 : CHANNELS;
    if (slot >= CHANNELS || channelVoices_[static_cast<std::size_t>(slot)] != voice) return CHANNELS;
    return slot;
}

VoiceId SdlMixerBackend::play(AudioClip& clip, const VoiceRequest& request) {
    if (!prepare(clip)) return 0;
    const auto& decoded = *std::static_pointer_cast<Decoded>(clip.decoded);
    const int loops = request.loop ? -1 : 0;
    const VoiceId serial = nextSerial_++;
    if (decoded.music) {
        Mix_HaltMusic();
        Mix_VolumeMusic(mixerVolume(request.volume));
        if (Mix_PlayMusic(decoded.music, loops) != 0) {
            log_.write("audio: cannot play " + clip.file.string() + ": " + Mix_GetError());
            musicVoice_ = 0;
            return 0;
        }
        musicVoice_ = (serial << SLOT_BITS) | static_cast<VoiceId>(MUSIC_SLOT);
        pauseMusicWhenSilent(request.volume);
        return musicVoice_;
    }
    // A channel keeps its volume across plays, so it is set before the chunk starts, not after.
    const int channel = freeChannel();
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixerVolume(request.volume));
    if (Mix_PlayChannel(channel, decoded.chunk, loops) < 0) return 0;
    const VoiceId voice = (serial << SLOT_BITS) | static_cast<VoiceId>(channel);
    channelVoices_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlMixerBackend::stop(VoiceId voice) {
    const int channel = channelOf(voice);
    if (channel == -1) {
        Mix_HaltMusic();
        musicVoice_ = 0;
    } else if (channel < CHANNELS) {
        Mix_HaltChannel(channel);
        channelVoices_[static_cast<std::size_t>(channel)] = 0;
    }
}

bool SdlMixerBackend::playing(VoiceId voice) const {
    const int channel = channelOf(voice);
    if (channel == -1) return Mix_PlayingMusic() != 0;
    return channel < CHANNELS && Mix_Playing(channel) != 0;
}

void SdlMixerBackend::setVolume(VoiceId voice, float volume) {
    const int channel = channelOf(voice);
    if (channel == -1) {
        Mix_VolumeMusic(mixerVolume(volume));
        pauseMusicWhenSilent(volume);
    } else if (channel < CHANNELS) {
        Mix_Volume(channel, mixerVolume(volume));
    }
}

// Muted music is paused rather than decoded for nobody (the decoding alone costs more of a core than
// the whole still menu). SDL_mixer still counts paused music as playing, so a muted track stays "playing"
// as the game expects; it goes on from where it was when the music is turned back on.
void SdlMixerBackend::pauseMusicWhenSilent(float volume) {
    if (mixerVolume(volume) == 0)
        Mix_PauseMusic();
    else if (Mix_PausedMusic())
        Mix_ResumeMusic();
}

}  // namespace wh
