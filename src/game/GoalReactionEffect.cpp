/*
 * Dresses, plays and retires one goal banner. SetReactionType picks sprite, word, burst colour and
 * sound, SetNewAnimal adds the animal picture, and Restart runs the clip and particles. The clip's
 * end event leads to OnFinishAni, which clears the particles, schedules the hide and hands over to
 * onFinish.
 */
#include "game/GoalReactionEffect.h"

#include <vector>

#include "content/GameResLoader.h"
#include "content/SoundManager.h"
#include "content/StringTable.h"
#include "engine/Animator.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace tenfold {

void GoalReactionEffect::Awake() {
    // An animator wired by the builder wins. The template puts the Animator on this same object
    // first, so the lookup finds it even if Awake runs before the field is set.
    if (!animator) animator = gameObject()->GetComponent<eng::Animator>();
    if (animator) animator->SetEventCallback(FINISH_EVENT, [this] { OnFinishAni(); });
}

void GoalReactionEffect::AddClip(eng::Animator& animator, eng::GameObject& banner) {
    eng::Ref<eng::GameObject> target(&banner);
    eng::AnimatorClip clip;
    clip.name = CLIP;
    clip.duration = CLIP_DURATION;
    // Holds a Ref instead of the bare reference, so a clip sampled after the banner is gone does
    // nothing.
    clip.sample = [target](float t) {
        if (!target) return;
        // Pops in over the first fifth, holds, then eases out a little before the end.
        const float in = eng::Clamp01(t / 0.2f);
        // t runs from 0 to 1 over the clip, so the pop takes 0.4 s of the 2 s. Past t 0.85 the
        // scale grows again: 1.05 at 0.925 and 1.1 at the end.
        float s = eng::Evaluate(eng::Ease::OutBack, in);
        if (t > 0.85f) s *= 1.f + 0.1f * ((t - 0.85f) / 0.15f);
        target->SetLocalScale(s);
    };
    clip.events.push_back({1.f, FINISH_EVENT});
    animator.AddClip(std::move(clip));
}

void GoalReactionEffect::SetReactionType(ReactionType type) {
    type_ = type;
    const int i = static_cast<int>(type);
    if (spRender) spRender->sprite = reactionSprites[static_cast<size_t>(i)];
    if (word) word->text = StringTable::Get(reactionWords[static_cast<size_t>(i)]);
    // Only the second group takes the colour of the type; the first keeps the one it was built
    // with.
    if (eff[1]) eng::ParticleBurst::SetStartColorInChildren(*eff[1], effColors[static_cast<size_t>(i)]);
    if (SoundManager* sound = SoundManager::instance()) {
        if (type == ReactionType::BestScore) {
            sound->BestScore();
        } else {
            sound->LevelUp();
        }
    }
    if (sprAnimal) sprAnimal->gameObject()->SetActive(type == ReactionType::NewAnimal);
}

void GoalReactionEffect::SetNewAnimal(CollectFeatureType type) {
    if (!sprAnimal) return;
    sprAnimal->gameObject()->SetActive(true);
    sprAnimal->sprite = GameResLoader::LoadCollectAnimal(true, static_cast<int>(type));
    if (sprAnimal->sprite.empty()) sprAnimal->sprite = GameResLoader::CollectAnimalPath(true, static_cast<int>(type));
}

void GoalReactionEffect::Restart() {
    // A hide still pending from the last showing would switch the new banner off part way through.
    hideTimer_.Cancel();
    eng::GameObject* go = gameObject();
    go->SetActive(false);
    go->SetActive(true);
    for (eng::GameObject* group : eff) {
        if (!group) continue;
        std::vector<eng::ParticleBurst*> bursts;
        group->GetComponentsInChildren(bursts);
        for (eng::ParticleBurst* burst : bursts) {
            burst->Clear();
            burst->Play();
        }
    }
    if (animator) animator->Play(CLIP, 0.f);
}

void GoalReactionEffect::OnFinishAni() {
    for (eng::GameObject* group : eff) {
        if (!group) continue;
        std::vector<eng::ParticleBurst*> bursts;
        group->GetComponentsInChildren(bursts);
        for (eng::ParticleBurst* burst : bursts) burst->Clear();
    }
    hideTimer_.Cancel();
    hideTimer_ = engine().scheduler().ExecuteAfter(this, HIDE_DELAY, [this] { gameObject()->SetActive(false); });
    // The callback belongs to this showing only.
    auto finish = std::move(onFinish);
    // A moved-from std::function has no specified content, so it is emptied here. Doing so before
    // the call lets the callback set a new onFinish that survives.
    onFinish = nullptr;
    if (finish) finish();
}

}  // namespace tenfold
