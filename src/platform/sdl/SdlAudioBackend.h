// Sound through SDL2_mixer: the music (streamed, looping or not) and one-shot clips (.wav
// under assets/Sound) with their gains. Without a sound card the device is opened on SDL's
// dummy driver instead; if even that fails the backend stays muted. Starting never fails.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
    using Resolver = std::function<std::optional<std::filesystem::path>(const std::string&)>;
    enum class State { Device, DummyDriver, Muted };

    static constexpr int kChannels = 16;

    explicit SdlAudioBackend(Resolver resolver);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void PlayOneShot(const std::string& path, float gain) override;
    void SetMusic(const std::string& path, bool loop) override;
    void StopMusic() override;
    void SetMusicGain(float gain) override;
    void Preload(const std::string& path) override;
    bool MusicEnded() const override;

    State state() const { return state_; }
    bool muted() const { return state_ == State::Muted; }
    // Clips loaded so far.
    size_t loadedClips() const { return chunks_.size(); }
    // The channel the last clip went to (-1: none).
    int lastChannel() const { return lastChannel_; }

private:
    bool OpenDevice();
    Mix_Chunk* Chunk(const std::string& path);

    Resolver resolver_;
    State state_ = State::Muted;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool musicLoop_ = false;
    float musicGain_ = 1.f;
    int lastChannel_ = -1;
};

}  // namespace eng
