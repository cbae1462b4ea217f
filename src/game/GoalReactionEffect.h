// The goal banner: a new best score, a level up or a newly collected animal. Its animation
// plays from the start every time it is shown and calls OnFinishAni at its end; a banner shown
// while another runs replaces it, callback included.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/GameTypes.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"

namespace eng {
class Animator;
class GameObject;
class SpriteRenderer;
class UIText;
}  // namespace eng

namespace tenfold {

class GoalReactionEffect : public eng::Component {
public:
    enum class ReactionType { BestScore = 0, LevelUp = 1, NewAnimal = 2 };

    static constexpr const char* CLIP = "GoalReaction";
    static constexpr const char* FINISH_EVENT = "OnFinishAni";
    // Length of the banner animation; its end calls OnFinishAni.
    static constexpr float CLIP_DURATION = 2.f;
    static constexpr float HIDE_DELAY = 1.f;

    static constexpr std::array<eng::Color, 3> effColors{
        eng::Color{0.21f, 0.76f, 1.f, 1.f},
        eng::Color{1.f, 0.97f, 0.21f, 1.f},
        eng::Color{0.34f, 1.f, 0.21f, 1.f},
    };

    std::function<void()> onFinish;
    std::array<eng::GameObject*, 2> eff{};
    eng::SpriteRenderer* spRender = nullptr;
    std::array<std::string, 3> reactionSprites{"Img/UI/Banner_Best", "Img/UI/Banner_LevelUp", "Img/UI/Banner_NewAnimal"};
    // The word on each banner (string ids), in the order of `reactionSprites`.
    std::array<std::string, 3> reactionWords{"ingame_best_score", "ingame_level_up", "ingame_new_animal"};
    eng::UIText* word = nullptr;
    eng::SpriteRenderer* sprAnimal = nullptr;
    eng::Animator* animator = nullptr;

    void SetReactionType(ReactionType type);
    void SetNewAnimal(CollectFeatureType type);
    // Restarts the banner animation from its beginning.
    void Restart();
    void OnFinishAni();

    ReactionType reactionType() const { return type_; }

    // Adds the banner's animation (scale pop and hold) to `animator`.
    static void AddClip(eng::Animator& animator, eng::GameObject& banner);

protected:
    void Awake() override;

private:
    ReactionType type_ = ReactionType::BestScore;
    eng::TimerHandle hideTimer_;
};

}  // namespace tenfold
