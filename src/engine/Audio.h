// Audio: one music source (volume, play/stop, fades on game time) and one-shot clips,
// optionally placed in space. Clips and music are named by resource path ("Sound/Click");
// an AudioBackend makes the sound. The engine starts with a RecordingAudioBackend, which plays
// nothing and keeps a record of every call (headless runs and tests read it).
//
// Clips played at a point are attenuated by their distance from the listener, which sits at
// the main camera's x/y and z = -10 (the camera's place in front of a 2D scene). The curve is
// a logarithmic roll-off:
//     gain(d) = 1          for d <= 1        (inside the minimum distance: full volume)
//     gain(d) = 1 / d      for 1 < d < 500   (-6 dB per doubling of the distance)
//     gain(d) = 1 / 500    for d >= 500      (beyond the maximum distance it stops falling)
// so a clip at the listener plays at full volume, at 10 units at a tenth.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Engine;

// What makes the sound: SDL2_mixer in a window, nothing at all headless. Gains are 0..1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void PlayOneShot(const std::string& path, float gain) = 0;
    // Starts `path` as the music (replacing any), from its beginning.
    virtual void SetMusic(const std::string& path, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicGain(float gain) = 0;
    // Loads a clip ahead of its first use, so that it starts without delay.
    virtual void Preload(const std::string& path) = 0;
    // True once music that does not loop has played to its end.
    virtual bool MusicEnded() const { return false; }
};

// Plays nothing and records every call, stamped with the game time.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class CallKind { PlayOneShot, SetMusic, StopMusic, SetMusicGain, Preload };
    struct Call {
        CallKind kind = CallKind::PlayOneShot;
        std::string path;   // clip or music path (empty for StopMusic / SetMusicGain)
        float gain = 1.f;   // PlayOneShot and SetMusicGain
        bool loop = false;  // SetMusic
        double time = 0.0;  // game time of the call
    };
    struct PlayedClip {
        std::string path;
        float gain = 1.f;
        double time = 0.0;
    };

    // `clock` gives the game time stamped on each call (none: 0).
    explicit RecordingAudioBackend(std::function<double()> clock = nullptr) : clock_(std::move(clock)) {}

    void PlayOneShot(const std::string& path, float gain) override;
    void SetMusic(const std::string& path, bool loop) override;
    void StopMusic() override;
    void SetMusicGain(float gain) override;
    void Preload(const std::string& path) override;

    // One-shot clips in the order they were played.
    const std::vector<PlayedClip>& played() const { return played_; }
    // Every call in order.
    const std::vector<Call>& calls() const { return calls_; }
    const std::string& musicPath() const { return musicPath_; }
    bool musicLoop() const { return musicLoop_; }
    bool musicPlaying() const { return musicPlaying_; }
    float musicGain() const { return musicGain_; }
    void Clear();

private:
    double Now() const { return clock_ ? clock_() : 0.0; }

    std::function<double()> clock_;
    std::vector<PlayedClip> played_;
    std::vector<Call> calls_;
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    float musicGain_ = 1.f;
};

class Audio {
public:
    static constexpr float kMinDistance = 1.f;
    static constexpr float kMaxDistance = 500.f;
    static constexpr float kListenerZ = -10.f;

    explicit Audio(Engine& engine);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Advances a running music fade by `dt` seconds of game time.
    void Update(float dt);

    // Replaces the backend (null: ignored). The music state is handed to the new backend:
    // music that was playing keeps playing there, at the current volume.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The backend when it is the recording one, else null.
    RecordingAudioBackend* recording();

    // --- Music ----------------------------------------------------------------------------
    void PlayMusic(const std::string& path, bool loop = true);
    void StopMusic();
    bool isMusicPlaying() const { return musicPlaying_; }
    const std::string& musicPath() const { return musicPath_; }
    float musicVolume() const { return musicVolume_; }
    // Sets the volume at once (clamped to 0..1) and cancels a running fade.
    void SetMusicVolume(float volume);
    // Moves the volume linearly to `toVolume` over `seconds` of game time, then calls
    // `onDone`. A later fade or SetMusicVolume cancels this one (its onDone is not called).
    // With `seconds` <= 0 the volume is set and onDone called at once.
    void FadeMusic(float toVolume, float seconds, std::function<void()> onDone = nullptr);
    bool isFading() const { return fade_.active; }

    // --- Clips ----------------------------------------------------------------------------
    // Plays a clip once at full presence (no attenuation).
    void PlayOneShot(const std::string& path, float volume = 1.f);
    // Plays a clip once at a point in the world, attenuated by its distance from the listener.
    void PlayClipAtPoint(const std::string& path, Vec3 position, float volume = 1.f);
    void Preload(const std::string& path);

    // The listener: the main camera's x/y at z = -10. This is "the camera's position" for
    // sound: a clip meant to play at the camera is played at ListenerPosition() (plus an offset
    // for the ones that should sound a little farther away).
    Vec3 ListenerPosition() const;
    // The roll-off curve above.
    static float Attenuation(float distance);

private:
    struct Fade {
        bool active = false;
        float from = 0.f;
        float to = 0.f;
        float duration = 0.f;
        float elapsed = 0.f;
        std::function<void()> onDone;
    };
    void ApplyVolume(float volume);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::string musicPath_;
    bool musicLoop_ = true;
    bool musicPlaying_ = false;
    float musicVolume_ = 1.f;
    Fade fade_;
};

}  // namespace eng
