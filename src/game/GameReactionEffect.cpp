/*
 * Plays a scaled, shaken and fading banner for a multi-line clear, and hands the goal banners to a
 * separate effect object. Both paths run the same one-time set-up first, so a banner can be asked
 * for before Start has run. A new line banner stops the timer and tweens of the last one, then
 * builds its own from the stored scale.
 */
#include "game/GameReactionEffect.h"

#include <algorithm>

#include "content/StringTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/RenderTweens.h"
#include "engine/UI.h"

namespace tenfold {

// Clamped at both ends: 2 lines give 0, 4 give 2, 7 give 3, and a count below 2 also gives 0.
int GameReactionEffect::BannerIndex(int lineCount) { return std::min(std::max(lineCount - 2, 0), 3); }

void GameReactionEffect::Start() { Prepare(); }

void GameReactionEffect::Prepare() {
    // The set-up must run once only: Execute sets the picture's scale to 0, so reading orgScale
    // again later could store 0 and the banner would grow to nothing.
    if (prepared_) return;
    prepared_ = true;
    if (lineClearSprite) {
        if (!goLineClear) goLineClear = lineClearSprite->gameObject()->parent();
        orgScale = lineClearSprite->gameObject()->localScale();
    }
    if (goLineClear) goLineClear->SetActive(false);
    if (lineClearEff) lineClearEff->SetActive(false);
    if (goalReaction) goalReaction->gameObject()->SetActive(false);
}

void GameReactionEffect::Execute(int lineCount) {
    Prepare();
    if (!lineClearSprite) return;
    // A burst still waiting from an earlier banner would otherwise go off inside this one.
    burstTimer_.Cancel();
    if (lineClearEff) lineClearEff->SetActive(false);
    if (goLineClear) {
        goLineClear->SetActive(false);
        goLineClear->SetActive(true);
    }
    eng::GameObject* picture = lineClearSprite->gameObject();
    const auto banner = static_cast<size_t>(BannerIndex(lineCount));
    lineClearSprite->sprite = img[banner];
    if (lineClearWord) {
        eng::tween::Kill(lineClearWord);
        lineClearWord->text = StringTable::Get(words[banner]);
        lineClearWord->SetAlpha(1.f);
    }
    if (seq) seq->Kill();
    eng::tween::Kill(lineClearSprite);
    eng::tween::Kill(picture);
    picture->SetLocalScale(0.f);
    picture->SetLocalPosition({0.f, 0.f, picture->localPosition().z});

    burstTimer_ = engine().scheduler().ExecuteAfter(this, BURST_DELAY, [this] {
        if (!lineClearEff) return;
        lineClearEff->SetActive(true);
        std::vector<eng::ParticleBurst*> bursts;
        lineClearEff->GetComponentsInChildren(bursts);
        for (eng::ParticleBurst* burst : bursts) {
            burst->Clear();
            burst->Play();
        }
    });

    eng::SpriteRenderer* sprite = lineClearSprite;
    eng::GameObject* parent = goLineClear;
    seq = eng::tween::NewSequence(picture);
    seq->AppendCallback([sprite] { sprite->SetAlpha(1.f); })
        ->Append(eng::tween::Scale(picture, orgScale, GROW_TIME)->SetEase(eng::Ease::InOutExpo))
        ->AppendInterval(HOLD_TIME)
        ->Append(eng::tween::Scale(picture, orgScale * END_SCALE, END_GROW_TIME))
        ->AppendCallback([parent] {
            if (parent) parent->SetActive(false);
        });
    // The fade runs beside the sequence, not in it: it ends at 1.6 + 0.3 = 1.9 s, just when the
    // sequence (0.5 + 1.2 + 0.2) switches the parent off.
    eng::tween::Fade(lineClearSprite, 0.f, FADE_TIME)->SetDelay(FADE_START);
    if (lineClearWord) eng::tween::Fade(lineClearWord, 0.f, FADE_TIME)->SetDelay(FADE_START);
    eng::tween::ShakePosition(picture, SHAKE_TIME, SHAKE_STRENGTH, 10, 90.f, true);
}

void GameReactionEffect::ShowGoalReaction(ReactionType type, std::function<void()> onFinishEffect) {
    Prepare();
    if (!goalReaction) {
        // No banner in this scene: the reaction ends at once.
        if (onFinishEffect) onFinishEffect();
        return;
    }
    goalReaction->SetReactionType(type);
    goalReaction->Restart();
    goalReaction->onFinish = std::move(onFinishEffect);
}

void GameReactionEffect::ShowNewAnimalReaction(CollectFeatureType type, std::function<void()> onFinishEffect) {
    Prepare();
    // Set before the banner is restarted below; without a banner the callback still runs, at once.
    if (goalReaction) goalReaction->SetNewAnimal(type);
    ShowGoalReaction(ReactionType::NewAnimal, std::move(onFinishEffect));
}

}  // namespace tenfold
