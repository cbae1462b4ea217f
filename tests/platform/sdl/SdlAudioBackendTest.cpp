/*
 * Checks that sound calls keep working when no audio device can be opened and when a clip is
 * absent or unreadable. The fixture swaps SDL_AUDIODRIVER for a name SDL does not know before a
 * test body builds its backend, then puts the old value back and shuts SDL down.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/SdlAudioBackend.h"

namespace {

namespace fs = std::filesystem;
using eng::SdlAudioBackend;

std::optional<fs::path> SoundFile(const std::string& path) {
    const fs::path file = fs::path(TENFOLD_TEST_ASSETS) / (path + ".wav");
    if (fs::exists(file)) return file;
    return std::nullopt;
}

// Points SDL at an audio driver that does not exist, as on a machine without a sound card.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        if (old) saved_ = old;
        setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    }
    void TearDown() override {
        if (saved_) {
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        // Comes after the environment is restored, because a reset hint falls back to its
        // environment variable.
        SDL_ResetHints();
        SDL_Quit();
    }
    // Stays empty when the variable was unset, so TearDown unsets it again instead of leaving an
    // empty value behind.
    std::optional<std::string> saved_;
};

TEST_F(SdlAudioBackendTest, WithoutADeviceItFallsBackToTheDummyDriverAndPlays) {
    SdlAudioBackend audio(SoundFile);
    EXPECT_EQ(audio.state(), SdlAudioBackend::State::DummyDriver);
    audio.Preload("Sound/ButtonClick");
    EXPECT_EQ(audio.loadedClips(), 1u);
    audio.PlayOneShot("Sound/ButtonClick", 0.5f);
    EXPECT_GE(audio.lastChannel(), 0);
    audio.SetMusicGain(0.7f);
    audio.SetMusic("Sound/LobbyBGM", true);
    EXPECT_FALSE(audio.MusicEnded());
    audio.StopMusic();
}

TEST_F(SdlAudioBackendTest, MissingOrBrokenClipsAreSkipped) {
    SdlAudioBackend audio([](const std::string& path) -> std::optional<fs::path> {
        if (path == "Sound/Broken") return fs::path(TENFOLD_TEST_ASSETS) / "Data" / "string_en.json";
        return SoundFile(path);
    });
    for (const char* path : {"Sound/Missing", "Sound/Broken"}) {
        SCOPED_TRACE(path);
        audio.PlayOneShot(path, 1.f);
        audio.PlayOneShot(path, 1.f);  // remembered, not read again
        audio.SetMusic(path, false);
        EXPECT_FALSE(audio.MusicEnded());
    }
    // Six calls over two paths leave two entries: a clip that fails to load takes an entry too, so
    // retries add none.
    EXPECT_EQ(audio.loadedClips(), 2u);
}

}  // namespace
