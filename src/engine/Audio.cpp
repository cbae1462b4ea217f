/*
 * Holds the music state and the fade, and passes every sound on to a replaceable backend. Audio
 * keeps its own copy of path, loop flag and volume, which is what lets SetBackend carry the music
 * over to a new backend. Volume changes go through ApplyVolume, whether set directly or by a fade
 * that Update moves forward each frame. The recording backend, in place from construction, logs
 * calls and mirrors the music state instead of making sound.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// RecordingAudioBackend

void RecordingAudioBackend::PlayOneShot(const std::string& path, float gain) {
    // Read once, so that both records of this clip carry the same time.
    const double now = Now();
    played_.push_back({path, gain, now});
    calls_.push_back({CallKind::PlayOneShot, path, gain, false, now});
}

void RecordingAudioBackend::SetMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    calls_.push_back({CallKind::SetMusic, path, musicGain_, loop, Now()});
}

void RecordingAudioBackend::StopMusic() {
    musicPlaying_ = false;
    calls_.push_back({CallKind::StopMusic, "", musicGain_, false, Now()});
}

void RecordingAudioBackend::SetMusicGain(float gain) {
    musicGain_ = gain;
    calls_.push_back({CallKind::SetMusicGain, "", gain, false, Now()});
}

void RecordingAudioBackend::Preload(const std::string& path) {
    calls_.push_back({CallKind::Preload, path, 1.f, false, Now()});
}

// Only the logs are emptied; the music path, loop flag, playing flag and gain stay as they were.
void RecordingAudioBackend::Clear() {
    played_.clear();
    calls_.clear();
}

// ---------------------------------------------------------------------------------------------
// Audio

Audio::Audio(Engine& engine)
    : engine_(engine),
      backend_(std::make_unique<RecordingAudioBackend>([&engine] { return engine.time().time; })) {}

Audio::~Audio() = default;

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    backend_ = std::move(backend);
    // The gain goes first, so that the music does not start at the new backend's own volume. A
    // running fade lives in Audio and simply continues.
    backend_->SetMusicGain(musicVolume_);
    if (musicPlaying_) backend_->SetMusic(musicPath_, musicLoop_);
}

RecordingAudioBackend* Audio::recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

void Audio::Update(float dt) {
    // Once a non-looping track has ended, a later StopMusic does nothing and SetBackend does not
    // start the track again.
    if (musicPlaying_ && !musicLoop_ && backend_->MusicEnded()) musicPlaying_ = false;
    if (!fade_.active) return;
    fade_.elapsed += dt;
    if (fade_.elapsed < fade_.duration) {
        // A fade from 1 to 0 over 2 s stands at 0.75 after 0.5 s.
        ApplyVolume(Lerp(fade_.from, fade_.to, fade_.elapsed / fade_.duration));
        return;
    }
    ApplyVolume(fade_.to);
    // Taken out before the reset below, which would otherwise destroy the callback uncalled.
    auto onDone = std::move(fade_.onDone);
    fade_ = Fade{};  // finished before onDone runs, so that it may start another fade
    if (onDone) onDone();
}

// Asking for the track that is already playing starts it again. A running fade is left alone and
// goes on with the new track.
void Audio::PlayMusic(const std::string& path, bool loop) {
    if (path.empty()) {
        log::Warning("Audio: PlayMusic without a clip");
        return;
    }
    musicPath_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    backend_->SetMusicGain(musicVolume_);
    backend_->SetMusic(path, loop);
}

void Audio::StopMusic() {
    if (!musicPlaying_) return;
    musicPlaying_ = false;
    backend_->StopMusic();
}

void Audio::ApplyVolume(float volume) {
    volume = Clamp01(volume);
    // An unchanged volume sends nothing to the backend.
    if (volume == musicVolume_) return;
    musicVolume_ = volume;
    backend_->SetMusicGain(volume);
}

void Audio::SetMusicVolume(float volume) {
    fade_ = Fade{};
    ApplyVolume(volume);
}

void Audio::FadeMusic(float toVolume, float seconds, std::function<void()> onDone) {
    toVolume = Clamp01(toVolume);
    if (seconds <= 0.f) {
        SetMusicVolume(toVolume);
        if (onDone) onDone();
        return;
    }
    // Starts from the present volume, so replacing a half-finished fade causes no jump.
    fade_ = Fade{true, musicVolume_, toVolume, seconds, 0.f, std::move(onDone)};
}

void Audio::PlayOneShot(const std::string& path, float volume) {
    if (path.empty()) return;
    backend_->PlayOneShot(path, Clamp01(volume));
}

void Audio::PlayClipAtPoint(const std::string& path, Vec3 position, float volume) {
    if (path.empty()) return;
    const float distance = Distance(position, ListenerPosition());
    // The listener is 10 units in front of the z = 0 plane, so even a clip at the centre of the
    // view there gets 0.1 of its volume.
    backend_->PlayOneShot(path, Clamp01(volume) * Attenuation(distance));
}

void Audio::Preload(const std::string& path) {
    if (!path.empty()) backend_->Preload(path);
}

Vec3 Audio::ListenerPosition() const { return Vec3(engine_.camera().position(), kListenerZ); }

float Audio::Attenuation(float distance) {
    if (!(distance > kMinDistance)) return 1.f;  // also NaN: play rather than silence
    // Equals the curve's value at kMaxDistance, so there is no step, and an infinite distance
    // still gives 1/500 rather than 0.
    if (distance >= kMaxDistance) return kMinDistance / kMaxDistance;
    return kMinDistance / distance;
}

}  // namespace eng
