// The game-over screen: the final score counts up from 0 after the entrance, and a new best
// score counts up after it. Home returns to the lobby, Play starts a new game, Store opens
// the store over it.
#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "engine/Tween.h"
#include "game/IGameOverView.h"
#include "ui/ViewController.h"

namespace eng {
class Animator;
class GameObject;
class Scene;
class UIText;
}  // namespace eng

namespace tenfold {

class UIGameOver : public ViewController, public IGameOverView {
public:
    static constexpr const char* VIEW_NAME = "gameOver";
    static constexpr const char* OBJECT_NAME = "GameOver";
    static constexpr const char* ANI_ENTRANCE = "GameOver_Entrance";
    static constexpr const char* ENTRANCE_END_EVENT = "OnFinishAnimation";
    static constexpr float ENTRANCE_TIME = 0.6f;
    static constexpr float COUNT_TIME = 1.f;
    static constexpr float CLOSE_DELAY = 0.2f;
    static constexpr const char* HOME_BUTTON = "gameover.home";
    static constexpr const char* STORE_BUTTON = "gameover.store";
    static constexpr const char* PLAY_BUTTON = "gameover.play";

    eng::Ref<eng::UIText> txtScore;
    eng::Ref<eng::UIText> txtBestScore;
    // Shown while the best score counts to a new record.
    eng::Ref<eng::GameObject> goNewBest;
    uint64_t score = 0;
    uint64_t prevBestScore = 0;
    uint64_t currentBestScore = 0;
    eng::Ref<eng::Animator> ac;

    static UIGameOver* Build(eng::Scene& scene, eng::GameObject* parent);
    static void Register();

    void SetData(uint64_t finalScore, uint64_t prevBest, uint64_t bestNow) override;
    UIGameOver* SetProp(uint64_t finalScore, uint64_t prevBest, uint64_t bestNow);

    void OnClickBtn(int idx);
    void OnClickPlay();
    void OnFinishAnimation();

    // How long the count sound plays while the final score counts up (0: silent).
    static float ScoreSoundTime(uint64_t finalScore);

protected:
    void Awake() override;
    void Init() override;
    void OnDidOpen() override;

private:
    eng::Animator* animator();
    void CloseLater();
    // The view is on its way out (Play or the lobby was chosen): its buttons do nothing more
    // until it opens again. False when it already was.
    bool Leave();
    void PlayCountSound(float duration);
    void AddClips(eng::Animator& animator);

    bool leaving_ = false;
};

}  // namespace tenfold
