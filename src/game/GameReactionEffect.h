// The in-game effect layer: the banner shown when one put clears two or more lines, and the
// entry point of the goal banners (best score, level up, new animal).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/GameTypes.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"
#include "game/GoalReactionEffect.h"

namespace eng {
class GameObject;
class SpriteRenderer;
class UIText;
}  // namespace eng

namespace tenfold {

class GameReactionEffect : public eng::Component {
public:
    using ReactionType = GoalReactionEffect::ReactionType;

    static constexpr float BURST_DELAY = 0.3f;
    static constexpr float GROW_TIME = 0.5f;
    static constexpr float HOLD_TIME = 1.2f;
    static constexpr float END_GROW_TIME = 0.2f;
    static constexpr float END_SCALE = 1.2f;
    static constexpr float FADE_START = 1.6f;
    static constexpr float FADE_TIME = 0.3f;
    static constexpr float SHAKE_TIME = 1.f;
    static constexpr float SHAKE_STRENGTH = 0.14f;

    std::array<std::string, 4> img{"Img/UI/Banner_Lines_2", "Img/UI/Banner_Lines_3", "Img/UI/Banner_Lines_4",
                                   "Img/UI/Banner_Lines_5"};
    // The word written on each banner (string ids), in the order of `img`.
    std::array<std::string, 4> words{"ingame_lines_2", "ingame_lines_3", "ingame_lines_4", "ingame_lines_5"};
    eng::SpriteRenderer* lineClearSprite = nullptr;
    eng::UIText* lineClearWord = nullptr;
    eng::GameObject* goLineClear = nullptr;
    eng::GameObject* lineClearEff = nullptr;
    GoalReactionEffect* goalReaction = nullptr;
    eng::Vec3 orgScale = eng::Vec3::One();
    eng::SequencePtr seq;

    // The multi-line banner for `lineCount` lines (2, 3, 4, and 5 or more).
    void Execute(int lineCount);
    // The goal banner (a banner showing is replaced, with its end callback);
    // `onFinishEffect` runs at its end.
    void ShowGoalReaction(ReactionType type, std::function<void()> onFinishEffect = nullptr);
    void ShowNewAnimalReaction(CollectFeatureType type, std::function<void()> onFinishEffect = nullptr);

    // Index of the banner picture for a line count.
    static int BannerIndex(int lineCount);

protected:
    void Start() override;

private:
    void Prepare();

    bool prepared_ = false;
    eng::TimerHandle burstTimer_;
};

}  // namespace tenfold
