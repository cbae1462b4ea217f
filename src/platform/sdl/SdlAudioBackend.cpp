/*
 * Plays clips and music through SDL2_mixer. Clips are loaded on first use and kept until the
 * backend is destroyed, while one piece of music is held at a time. The constructor settles the
 * state, and playback calls on a muted backend return without touching the mixer. A mixer callback
 * notes the end of the music in an atomic flag, which MusicEnded reads.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>

#include "engine/Log.h"

namespace eng {

namespace {

// Set on the mixer's thread when a piece of music has played to its end.
std::atomic<bool> g_musicFinished{false};
void OnMusicFinished() { g_musicFinished.store(true); }

// Clamps the gain to 0..1 and scales it to the mixer's 0..128: 0.3 gives 38.4, rounded to 38, and
// 2.0 gives 128.
int ToMixVolume(float gain) {
    const float g = gain < 0.f ? 0.f : (gain > 1.f ? 1.f : gain);
    return static_cast<int>(std::lround(g * MIX_MAX_VOLUME));
}

bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        // Gives back the reference taken above, so the next attempt starts the audio subsystem
        // afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(Resolver resolver) : resolver_(std::move(resolver)) { OpenDevice(); }

bool SdlAudioBackend::OpenDevice() {
    if (TryOpen()) {
        state_ = State::Device;
    } else {
        log::Info(std::string("audio: no sound device (") + Mix_GetError() + "); trying the dummy driver");
        // SDL reads this hint when the audio subsystem starts, so it has to be set before the
        // second TryOpen.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (TryOpen()) {
            state_ = State::DummyDriver;
        } else {
            log::Info(std::string("audio: the dummy driver failed too (") + Mix_GetError() + "); sound is muted");
            state_ = State::Muted;
            return false;
        }
    }
    Mix_AllocateChannels(kChannels);
    g_musicFinished.store(false);
    Mix_HookMusicFinished(&OnMusicFinished);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (state_ == State::Muted) return;
    // Unhooked first, since halting the music would run the callback; the sounds are then freed
    // while the mixer is still open.
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const auto file = resolver_ ? resolver_(path) : std::nullopt;
    if (!file) {
        log::Warning("audio: no sound file for '" + path + "'");
    } else {
        chunk = Mix_LoadWAV(file->string().c_str());
        if (!chunk) log::Warning("audio: cannot read " + file->string() + ": " + Mix_GetError());
    }
    chunks_.emplace(path, chunk);  // a failed clip is remembered and not tried again
    return chunk;
}

void SdlAudioBackend::Preload(const std::string& path) {
    if (state_ != State::Muted) Chunk(path);
}

void SdlAudioBackend::PlayOneShot(const std::string& path, float gain) {
    if (state_ == State::Muted) return;
    Mix_Chunk* chunk = Chunk(path);
    if (!chunk) return;
    // Takes a free channel; with all 16 busy, a seventeenth clip gets -1 and is dropped.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    lastChannel_ = channel;
    // Volume belongs to the channel, so without this the clip would play at the level an earlier
    // one left there.
    if (channel >= 0) Mix_Volume(channel, ToMixVolume(gain));
}

void SdlAudioBackend::SetMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    musicLoop_ = loop;
    if (state_ == State::Muted) return;
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    // Cleared after the halt, because Mix_HaltMusic itself runs the finished callback; in the
    // other order a new unlooped piece would count as ended at once.
    g_musicFinished.store(false);
    const auto file = resolver_ ? resolver_(path) : std::nullopt;
    if (!file) {
        log::Warning("audio: no music file for '" + path + "'");
        return;
    }
    music_ = Mix_LoadMUS(file->string().c_str());
    if (!music_) {
        log::Warning("audio: cannot read " + file->string() + ": " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(ToMixVolume(musicGain_));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) log::Warning(std::string("audio: cannot play music: ") + Mix_GetError());
}

// The emptied path keeps MusicEnded false; the music object stays loaded until the next SetMusic
// or the destructor.
void SdlAudioBackend::StopMusic() {
    musicPath_.clear();
    if (state_ == State::Muted) return;
    Mix_HaltMusic();
    g_musicFinished.store(false);
}

void SdlAudioBackend::SetMusicGain(float gain) {
    // Kept even while muted or without music, as SetMusic applies it to the next piece.
    musicGain_ = gain;
    if (state_ != State::Muted) Mix_VolumeMusic(ToMixVolume(gain));
}

bool SdlAudioBackend::MusicEnded() const {
    return state_ != State::Muted && !musicLoop_ && !musicPath_.empty() && g_musicFinished.load();
}

}  // namespace eng
