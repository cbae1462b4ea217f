// The game's sound: the background music on one music channel, and every sound effect as a
// one-shot clip placed in front of the main camera (farther clips sound quieter). Effects are
// silent while the sound-effect switch is off; the music follows the music switch.
//
// One manager lives for the whole process on its own object that survives scene changes; a
// second one created later destroys itself. Clips are resource paths ("Sound/BlockSelect");
// an empty path plays nothing.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"

namespace eng {
class Audio;
}

namespace tenfold {

class SoundManager : public eng::Component {
public:
    static constexpr float BGM_VOLUME = 0.7f;
    static constexpr float FADE_TIME = 0.2f;
    static constexpr float NUMBER_COUNT_VOLUME = 0.3f;
    static constexpr float NUMBER_COUNT_STEP = 0.1f;

    SoundManager();

    static SoundManager* instance() { return instance_; }

    // Clips (set to the game's sounds; may be changed before the manager wakes).
    std::string lobbyBGM;
    std::string blockSelect, blockPlaced, lineClear, blast, buttonClick, fail, boxOpen, rewardOpen,
        increaseCount, numberCountSE, resurrectionPopup, rewardPopup, levelUp, bestScore;
    // Extra layer for clearing 2, 3, 4 and 5 or more lines at once.
    std::array<std::string, 4> multipleLineClear;
    std::vector<std::string> collectSE;

    // Music.
    void LobbyBGM(bool play);
    void SetVolume(float volume);

    // Effects.
    void BlockSelect();
    void BlockPlaced();
    void LineClear(int lineCount);
    void Blast();
    void ButtonClick();
    void Fail();
    void BoxOpen();
    void RewardOpen();
    void IncreaseCount();
    void CollectSE(int index);
    void NumberCount();
    void ResurrectionPopup();
    void RewardPopup();
    void LevelUp();
    void BestScore();

    // A counting-number sound for `duration` seconds: one tick every 0.1 s. The caller starts
    // it on the engine (the sequence belongs to the manager's object). With sound effects off
    // it ends at once without a tick.
    eng::Sequence NumberCountWithTime(float duration);
    // How many ticks a duration gives.
    static int NumberCountTicks(float duration);

    // The clip path of the extra LineClear layer for `lineCount` lines, or empty for none.
    std::string LineClearLayer(int lineCount) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Plays `clip` once in front of the camera, offset by `offset`, if sound effects are on.
    void Play(const std::string& clip, eng::Vec3 offset, float volume = 1.f);
    eng::Audio* audioSrc();

    bool duplicate_ = false;
    static SoundManager* instance_;
};

}  // namespace tenfold
