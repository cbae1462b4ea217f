/*
 * Plays the music and the sound effects through the engine's audio. Awake makes the first manager
 * the shared instance and starts the music; LobbyBGM and SetVolume then steer the music channel.
 * The effect methods only choose a clip, an offset and sometimes a volume, and all pass through
 * Play, which checks the sound-effect switch. NumberCountWithTime builds a timed sequence that
 * repeats one of these effects.
 */
#include "content/SoundManager.h"

#include <memory>

#include "data/GameSettings.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace tenfold {

// Null until a manager has woken and again after it is destroyed, so callers must be ready for
// null.
SoundManager* SoundManager::instance_ = nullptr;

SoundManager::SoundManager()
    : lobbyBGM("Sound/LobbyBGM"),
      blockSelect("Sound/BlockSelect"),
      blockPlaced("Sound/BlockPlaced"),
      lineClear("Sound/LineClear"),
      blast("Sound/Blast"),
      buttonClick("Sound/ButtonClick"),
      fail("Sound/Fail"),
      boxOpen("Sound/BoxOpen"),
      rewardOpen("Sound/RewardOpen"),
      increaseCount("Sound/IncreaseCount"),
      numberCountSE("Sound/NumberCount"),
      resurrectionPopup("Sound/ResurrectionPopup"),
      rewardPopup("Sound/RewardPopup"),
      levelUp("Sound/LevelUp"),
      bestScore("Sound/BestScore"),
      multipleLineClear{"Sound/LineClear_2", "Sound/LineClear_3", "Sound/LineClear_4", "Sound/LineClear_5"},
      collectSE{"Sound/Collect_1", "Sound/Collect_2"} {}

void SoundManager::Awake() {
    // A second manager returns before it reaches the audio calls, so the music already playing is
    // neither restarted nor reset in volume.
    if (instance_ && instance_ != this) {
        duplicate_ = true;
        engine().scene().Destroy(gameObject());
        return;
    }
    instance_ = this;
    gameObject()->DontDestroyOnLoad();
    eng::Audio& audio = engine().audio();
    // The music channel starts playing by itself; it is only stopped when music is off.
    audio.SetMusicVolume(BGM_VOLUME);
    if (!lobbyBGM.empty()) audio.PlayMusic(lobbyBGM, true);
    if (!GameSettings::bgm(engine().prefs())) audio.StopMusic();
}

void SoundManager::OnDestroy() {
    // Only the registered manager clears the pointer; the end of a duplicate leaves the first one
    // in place.
    if (instance_ == this && !duplicate_) instance_ = nullptr;
}

eng::Audio* SoundManager::audioSrc() { return gameObject() ? &engine().audio() : nullptr; }

// --- music ---------------------------------------------------------------------------------

void SoundManager::LobbyBGM(bool play) {
    eng::Audio* audio = audioSrc();
    if (!audio) return;
    if (play) {
        // An earlier LobbyBGM(false) faded the channel towards 0, so the volume has to be set back
        // before the music plays again.
        audio->SetMusicVolume(BGM_VOLUME);
        if (!lobbyBGM.empty()) audio->PlayMusic(lobbyBGM, true);
    } else {
        // The stop is handed to the fade as its callback, because stopping right away would cut
        // the music off. The callback holds the audio, not this manager.
        audio->FadeMusic(0.f, FADE_TIME, [audio] { audio->StopMusic(); });
    }
}

void SoundManager::SetVolume(float volume) {
    if (eng::Audio* audio = audioSrc()) audio->FadeMusic(volume, FADE_TIME);
}

// --- effects -------------------------------------------------------------------------------

void SoundManager::Play(const std::string& clip, eng::Vec3 offset, float volume) {
    // The switch is read for each clip, so a change takes effect with the next sound. The empty
    // check also serves LineClear, whose extra layer is empty for a single line.
    if (clip.empty() || !GameSettings::se(engine().prefs())) return;
    eng::Audio& audio = engine().audio();
    // The offset is added to the listener's position, so a clip is heard the same wherever the
    // camera stands.
    audio.PlayClipAtPoint(clip, audio.ListenerPosition() + offset, volume);
}

std::string SoundManager::LineClearLayer(int lineCount) const {
    if (lineCount <= 1) return {};
    // The array starts at two lines: 2 gives index 0, 4 gives 2, and 5 or more stay at 3, the last
    // entry.
    const int index = lineCount >= 5 ? 3 : lineCount - 2;
    return multipleLineClear[static_cast<size_t>(index)];
}

void SoundManager::BlockSelect() { Play(blockSelect, {0, 0, 0}); }
void SoundManager::BlockPlaced() { Play(blockPlaced, {0, 0, 1}); }
void SoundManager::LineClear(int lineCount) {
    Play(lineClear, {0, 0, 0});
    Play(LineClearLayer(lineCount), {0, 0, 2});
}
void SoundManager::Blast() { Play(blast, {0, 0, 0}); }
void SoundManager::ButtonClick() { Play(buttonClick, {0, 0, 0}); }
void SoundManager::Fail() { Play(fail, {0, 0, 0}); }
void SoundManager::BoxOpen() { Play(boxOpen, {0, 0, 0}); }
void SoundManager::RewardOpen() { Play(rewardOpen, {0, 0, 0}); }
void SoundManager::IncreaseCount() { Play(increaseCount, {0, 0, 0}); }
void SoundManager::CollectSE(int index) {
    // An index outside the list is silent rather than an error; with the default clips only 0 and
    // 1 play.
    if (index < 0 || static_cast<size_t>(index) >= collectSE.size()) return;
    Play(collectSE[static_cast<size_t>(index)], {0, 0, 0});
}
void SoundManager::NumberCount() { Play(numberCountSE, {0, 0, 0}, NUMBER_COUNT_VOLUME); }
void SoundManager::ResurrectionPopup() { Play(resurrectionPopup, {0, 0, 0}); }
void SoundManager::RewardPopup() { Play(rewardPopup, {0, 0, 4}); }
void SoundManager::LevelUp() { Play(levelUp, {0, 0, 5}); }
void SoundManager::BestScore() { Play(bestScore, {0, 0, 5}); }

// --- counting ------------------------------------------------------------------------------

int SoundManager::NumberCountTicks(float duration) {
    // The same float steps the count takes when it runs.
    int ticks = 0;
    // A started step counts as a whole tick: 0.25 s gives ticks for t = 0, 0.1 and 0.2, so 3. Zero
    // or a negative duration gives none.
    for (float t = 0.f; t < duration; t += NUMBER_COUNT_STEP) ++ticks;
    return ticks;
}

eng::Sequence SoundManager::NumberCountWithTime(float duration) {
    struct State {
        bool stopped = false;
        double start = 0.0;
    };
    // The steps run after this function has returned, so they share the state through a pointer
    // that each of them keeps alive.
    auto state = std::make_shared<State>();
    eng::Engine* eng = &engine();
    eng::Sequence seq(this);
    seq.Then([state, eng] {
        // Read when the sequence starts, not when it is built, and so is the start time. If
        // effects are switched off later, Play silences the remaining ticks but the waits still
        // run their course.
        state->stopped = !GameSettings::se(eng->prefs());
        state->start = eng->time().time;
    });
    const int ticks = NumberCountTicks(duration);
    for (int i = 0; i < ticks; ++i) {
        seq.Then([this, state] {
            if (!state->stopped) NumberCount();
        });
        // Each tick sounds first and then waits for its due time: 3 ticks play at about 0, 0.1 and
        // 0.2 s and the sequence ends at about 0.3 s. Counting from the start keeps a late frame
        // from delaying all later ticks, and the small 1e-6 allowance absorbs rounding.
        const double due = NUMBER_COUNT_STEP * (i + 1);
        // Waits on the game clock from the start, so the ticks keep their 0.1 s rhythm.
        seq.WaitUntil([state, eng, due] { return state->stopped || eng->time().time - state->start >= due - 1e-6; });
    }
    return seq;
}

}  // namespace tenfold
