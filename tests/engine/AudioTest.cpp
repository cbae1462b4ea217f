/*
 * Checks how Audio turns requests for sounds, music and fades into gains, by reading what a
 * RecordingAudioBackend noted. Apart from the attenuation curve, each test builds its own Engine
 * and works on that engine's audio. Fades and the end of a track show up only as game time moves,
 * so those tests call Advance or Step between the request and the check. A test that swaps the
 * backend hands over ownership and keeps a raw pointer to look inside.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"

namespace {

using eng::Audio;
using eng::Engine;
using eng::RecordingAudioBackend;
using eng::Vec3;
using CallKind = RecordingAudioBackend::CallKind;

TEST(AudioTest, AttenuationCurve) {
    // Full gain up to distance 1, then 1 / distance: 2 gives 0.5 and 10 gives 0.1. From 500 on the
    // gain rests at 0.002, where 5000 would otherwise give 0.0002.
    const std::vector<std::pair<float, float>> cases = {
        {0.f, 1.f}, {0.5f, 1.f}, {1.f, 1.f}, {2.f, 0.5f}, {10.f, 0.1f},
        {100.f, 0.01f}, {500.f, 0.002f}, {5000.f, 0.002f},
    };
    for (const auto& [distance, gain] : cases) {
        EXPECT_NEAR(Audio::Attenuation(distance), gain, 1e-6f) << distance;
    }
}

TEST(AudioTest, ClipAtPointIsAttenuatedByItsDistanceFromTheListener) {
    Engine engine;
    engine.camera().SetPosition({3.f, -2.f});
    auto& audio = engine.audio();
    // The listener takes x and y from the camera but sits at z = -10, so a sound at the camera's x
    // and y on the z = 0 plane is 10 away and plays at 0.1.
    const Vec3 listener = audio.ListenerPosition();
    EXPECT_EQ(listener, Vec3(3.f, -2.f, -10.f));

    struct Case {
        Vec3 offset;
        float volume;
        float gain;
    };
    // The gain is the volume, clamped to 0..1, times the attenuation. An offset of (6, 8, 0) is 10
    // away and gives 0.1; volume 0.3 at distance 5 gives 0.3 * 0.2 = 0.06; volumes 2 and -1 count
    // as 1 and 0.
    const std::vector<Case> cases = {
        {{0.f, 0.f, 0.f}, 1.f, 1.f},    {{0.f, 0.f, 1.f}, 1.f, 1.f},
        {{0.f, 0.f, 10.f}, 1.f, 0.1f},  {{0.f, 0.f, 100.f}, 1.f, 0.01f},
        {{6.f, 8.f, 0.f}, 1.f, 0.1f},   {{0.f, 0.f, 5.f}, 0.3f, 0.06f},
        {{0.f, 0.f, 0.f}, 2.f, 1.f},    {{0.f, 0.f, 0.f}, -1.f, 0.f},
    };
    for (const auto& c : cases) audio.PlayClipAtPoint("Sound/Click", listener + c.offset, c.volume);

    const auto& played = audio.recording()->played();
    // The clip with gain 0 is recorded too. The sizes must match before the loop indexes both
    // lists.
    ASSERT_EQ(played.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(played[i].path, "Sound/Click");
        EXPECT_NEAR(played[i].gain, cases[i].gain, 1e-6f) << i;
    }
}

TEST(AudioTest, OneShotsAreRecordedWithTheirGameTime) {
    Engine engine;
    auto& audio = engine.audio();
    audio.PlayOneShot("Sound/A", 0.5f);
    engine.Advance(1.0);
    audio.PlayOneShot("Sound/B");
    audio.PlayOneShot("", 1.f);  // nothing to play
    audio.Preload("Sound/C");

    auto* rec = audio.recording();
    ASSERT_NE(rec, nullptr);
    // Two entries from four calls: the empty path is dropped, and a preload goes into calls() but
    // not into played().
    ASSERT_EQ(rec->played().size(), 2u);
    EXPECT_EQ(rec->played()[0].path, "Sound/A");
    EXPECT_FLOAT_EQ(rec->played()[0].gain, 0.5f);
    EXPECT_DOUBLE_EQ(rec->played()[0].time, 0.0);
    EXPECT_EQ(rec->played()[1].path, "Sound/B");
    EXPECT_NEAR(rec->played()[1].time, 1.0, 1e-6);
    ASSERT_FALSE(rec->calls().empty());
    EXPECT_EQ(rec->calls().back().kind, CallKind::Preload);
    EXPECT_EQ(rec->calls().back().path, "Sound/C");
}

TEST(AudioTest, MusicPlaysAndStops) {
    Engine engine;
    auto& audio = engine.audio();
    auto* rec = audio.recording();
    EXPECT_FALSE(audio.isMusicPlaying());
    // Set before any music plays; PlayMusic has to pick the volume up as its starting gain.
    audio.SetMusicVolume(0.7f);
    audio.PlayMusic("Sound/Bgm", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(rec->musicPlaying());
    EXPECT_EQ(rec->musicPath(), "Sound/Bgm");
    EXPECT_TRUE(rec->musicLoop());
    EXPECT_FLOAT_EQ(rec->musicGain(), 0.7f);
    audio.StopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FALSE(rec->musicPlaying());
    audio.SetMusicVolume(3.f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.f);
}

TEST(AudioTest, FadeRunsOnGameTimeAndCallsBackOnce) {
    Engine engine;
    auto& audio = engine.audio();
    audio.SetMusicVolume(0.8f);
    audio.PlayMusic("Sound/Bgm");
    int done = 0;
    audio.FadeMusic(0.f, 0.2f, [&] {
        ++done;
        audio.StopMusic();
    });
    // Halfway through a linear fade from 0.8 to 0, so about 0.4 is left.
    engine.Advance(0.1);
    EXPECT_NEAR(audio.musicVolume(), 0.4f, 0.01f);
    EXPECT_EQ(done, 0);

    // In the background game time stands still, and so does the fade.
    engine.SetFocus(false);
    // Five times the length of the whole fade, so any progress without focus would show.
    engine.Advance(1.0);
    EXPECT_NEAR(audio.musicVolume(), 0.4f, 0.01f);
    engine.SetFocus(true);

    engine.Advance(0.1);
    // Runs well past the end to show that the callback does not fire a second time.
    engine.Advance(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.f);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FLOAT_EQ(audio.recording()->musicGain(), 0.f);
}

TEST(AudioTest, LaterVolumeChangeCancelsAFadeAndItsCallback) {
    Engine engine;
    auto& audio = engine.audio();
    audio.PlayMusic("Sound/Bgm");
    int stopped = 0;
    audio.FadeMusic(0.f, 0.2f, [&] { ++stopped; audio.StopMusic(); });
    engine.Advance(0.1);
    // Dropping the callback matters as much as dropping the fade: it would stop the music that was
    // just turned up again.
    audio.SetMusicVolume(0.7f);  // music switched back on mid fade-out
    engine.Advance(1.0);
    EXPECT_EQ(stopped, 0);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.7f);

    int second = 0;
    audio.FadeMusic(0.f, 0.2f, [&] { ++stopped; });
    // A new fade replaces the running one in the same way, so only the second callback may run.
    audio.FadeMusic(0.15f, 0.2f, [&] { ++second; });
    engine.Advance(0.5);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.15f);
}

TEST(AudioTest, InstantFadeAndChainedFades) {
    Engine engine;
    auto& audio = engine.audio();
    int done = 0;
    audio.FadeMusic(0.3f, 0.f, [&] { ++done; });
    // With a duration of 0 the volume jumps and the callback runs before FadeMusic returns; no
    // frame is needed.
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
    EXPECT_FALSE(audio.isFading());

    // A fade's callback may start the next one.
    audio.FadeMusic(1.f, 0.1f, [&] { audio.FadeMusic(0.5f, 0.1f, [&] { ++done; }); });
    // The first fade ends at 0.1 s and its callback starts another. Still fading here means that
    // finishing the old fade did not wipe out the new one.
    engine.Advance(0.15);
    EXPECT_TRUE(audio.isFading());
    engine.Advance(0.1);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
}

TEST(AudioTest, NewBackendTakesOverTheMusic) {
    Engine engine;
    auto& audio = engine.audio();
    audio.SetMusicVolume(0.15f);
    audio.PlayMusic("Sound/Bgm", false);
    auto replacement = std::make_unique<RecordingAudioBackend>();
    // Taken before the move, which leaves `replacement` empty.
    auto* rec = replacement.get();
    audio.SetBackend(std::move(replacement));
    audio.SetBackend(nullptr);  // ignored
    EXPECT_EQ(audio.recording(), rec);
    // PlayMusic is not called again: SetBackend itself passes the current path, loop flag and gain
    // to the new backend.
    EXPECT_TRUE(rec->musicPlaying());
    EXPECT_EQ(rec->musicPath(), "Sound/Bgm");
    EXPECT_FALSE(rec->musicLoop());
    EXPECT_FLOAT_EQ(rec->musicGain(), 0.15f);
}

// A backend whose music runs out, as a clip that does not loop does.
class EndingBackend : public RecordingAudioBackend {
public:
    // Flipped by the test through its raw pointer to play the part of a track running out.
    bool ended = false;
    bool MusicEnded() const override { return ended; }
};

TEST(AudioTest, MusicThatDoesNotLoopStopsAtItsEnd) {
    Engine engine;
    auto backend = std::make_unique<EndingBackend>();
    auto* raw = backend.get();
    engine.audio().SetBackend(std::move(backend));
    engine.audio().PlayMusic("Sound/Jingle", false);
    engine.Step(0.1f);
    EXPECT_TRUE(engine.audio().isMusicPlaying());
    raw->ended = true;
    // No StopMusic here: Audio learns from the backend during the frame that the track has ended.
    engine.Step(0.1f);
    EXPECT_FALSE(engine.audio().isMusicPlaying());
}

}  // namespace
