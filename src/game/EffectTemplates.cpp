/*
 * Registers builders with the engine's resources, each making a fresh object tree when its
 * template path is loaded. The score text and the bomb are assembled here from sprites, bursts,
 * tweens and an animator clip, while the reward effect gets a single component. The bomb is driven
 * by its clip: sampling swells the body, then one event shows the explosion and calls Blast on the
 * component. Callbacks that run later hold eng::Ref handles and test them first, because the
 * object may be destroyed before they fire.
 */
#include "game/EffectTemplates.h"

#include <cmath>
#include <string>

#include "content/GameResLoader.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "features/BlastBomb.h"
#include "game/GetRewardItemEffect.h"

namespace tenfold {

namespace {

// Registering a second time is harmless: the lookup comes first, so the later builder is dropped.
void RegisterOnce(eng::Resources& res, const std::string& path, eng::Resources::TemplateBuilder builder) {
    if (!res.HasTemplate(path)) res.RegisterTemplate(path, std::move(builder));
}

// The speed and size passed in are upper bounds; the lower ends are 40% and 60% of them. A speed
// of 6 and size of 0.45 give particles moving at 2.4 to 6 and starting 0.27 to 0.45 wide. The
// burst is returned so the caller can adjust it further.
eng::ParticleBurst* AddBurst(eng::GameObject* go, int count, float speed, float size, const char* sprite, eng::Color color) {
    auto* burst = go->AddComponent<eng::ParticleBurst>();
    burst->count = count;
    burst->speedMin = speed * 0.4f;
    burst->speedMax = speed;
    burst->startSizeMin = size * 0.6f;
    burst->startSizeMax = size;
    burst->lifetimeMin = 0.4f;
    burst->lifetimeMax = 0.8f;
    burst->startColor = color;
    burst->sprite = sprite;
    burst->sortingLayer = eng::SortingLayer::Effect;
    return burst;
}

eng::GameObject* BuildScoreText(eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* go = scene.CreateObject("Score_BM_Text", parent);
    auto* label = go->AddComponent<eng::UIText>("+0");
    label->fontSize = 0.45f;
    label->bold = true;
    label->outline = true;
    // A world-space text measures its outline in world units, like its size.
    label->outlineWidth = 0.03f;
    label->color = {1.f, 0.95f, 0.55f, 1.f};
    // Rises and fades, then goes away by itself.
    eng::Ref<eng::GameObject> ref(go);
    eng::tween::Move(go, {0.f, EffectTemplates::SCORE_TEXT_RISE, 0.f}, EffectTemplates::SCORE_TEXT_TIME)
        ->SetRelative()
        ->SetEase(eng::Ease::OutCubic)
        ->OnComplete([ref] {
            if (ref) ref->scene().Destroy(ref.get());
        });
    // The fade ends at 0.45 + 0.35 = 0.8, the moment the rise completes and destroys the object.
    // Lengthening the delay or the fade alone would cut the text off while still visible.
    eng::tween::Fade(label, 0.f, EffectTemplates::SCORE_TEXT_FADE)->SetDelay(EffectTemplates::SCORE_TEXT_FADE_DELAY);
    return go;
}

eng::GameObject* BuildItem(eng::Scene& scene, eng::GameObject* parent, int itemType) {
    // Names the object by the path without its first seven characters, the length of "Prefab/". A
    // path shorter than that would make substr throw.
    eng::GameObject* go = scene.CreateObject(GameResLoader::ItemPrefabPath(itemType).substr(7), parent);
    auto* sprite = go->AddComponent<eng::SpriteRenderer>(GameResLoader::ItemIconPath(itemType), eng::Vec2{1.f, 1.f});
    sprite->sortingLayer = eng::SortingLayer::Overlay;
    sprite->sortingOrder = 10;
    return go;
}

eng::GameObject* BuildBlastBomb(eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* go = scene.CreateObject("BlastBomb", parent);
    auto* body = go->AddComponent<eng::SpriteRenderer>(GameResLoader::BlockSkinPath(GameResLoader::BOMB_GROUP),
                                                       eng::Vec2{0.9f, 0.9f});
    body->sortingLayer = eng::SortingLayer::Effect;

    eng::GameObject* tail = scene.CreateObject("Tail", go);
    tail->SetLocalPosition({0.3f, 0.45f, 0.f});
    auto* sparks = AddBurst(tail, 10, 1.2f, 0.12f, "Img/Effect/Particle_Spark", {1.f, 0.8f, 0.3f, 1.f});
    sparks->destroyWhenDone = false;

    eng::GameObject* explosion = scene.CreateObject("Explosion", go);
    // Stays inactive until the blast event, so both bursts below wait for that moment.
    explosion->SetActive(false);
    auto* boom = AddBurst(explosion, 36, 6.f, 0.45f, "Img/Effect/Particle_Circle", {1.f, 0.6f, 0.2f, 1.f});
    boom->destroyWhenDone = false;
    auto* stars = AddBurst(explosion, 18, 4.f, 0.3f, "Img/Effect/Particle_Star", {1.f, 0.95f, 0.5f, 1.f});
    stars->destroyWhenDone = false;

    auto* bomb = go->AddComponent<BlastBomb>();
    bomb->tailEffect = tail;

    auto* animator = go->AddComponent<eng::Animator>();
    // This is the root object, not just the sprite, so the scaling below also carries the tail and
    // the explosion, which are its children.
    eng::Ref<eng::GameObject> bodyRef(go);
    eng::Ref<eng::SpriteRenderer> bodySprite(body);
    eng::AnimatorClip clip;
    clip.name = EffectTemplates::BLAST_CLIP;
    clip.duration = EffectTemplates::BLAST_CLIP_DURATION;
    clip.sample = [bodyRef, bodySprite](float t) {
        if (!bodyRef) return;
        // Swells and throbs until the blast, then the body is gone.
        const float blastAt = EffectTemplates::BLAST_MOMENT / EffectTemplates::BLAST_CLIP_DURATION;
        if (t < blastAt) {
            // Growth is complete a quarter of the way through the clip; the throb then swings the
            // scale between 0.92 and 1.08, about five times before the blast at 0.8.
            const float grow = eng::Evaluate(eng::Ease::OutBack, eng::Clamp01(t / 0.25f));
            const float throb = 1.f + 0.08f * std::sin(t * 40.f);
            bodyRef->SetLocalScale(grow * throb);
        } else if (bodySprite) {
            bodySprite->visible = false;
        }
    };
    // The event uses the same fraction as the sampler, 0.8 / 1 = 0.8, so the body vanishes as the
    // explosion appears. Change both together.
    clip.events.push_back({EffectTemplates::BLAST_MOMENT / EffectTemplates::BLAST_CLIP_DURATION, EffectTemplates::BLAST_EVENT});
    animator->AddClip(std::move(clip));
    animator->defaultState = EffectTemplates::BLAST_CLIP;
    eng::Ref<BlastBomb> bombRef(bomb);
    eng::Ref<eng::GameObject> explosionRef(explosion);
    animator->SetEventCallback(EffectTemplates::BLAST_EVENT, [bombRef, explosionRef] {
        if (explosionRef) explosionRef->SetActive(true);
        if (bombRef) bombRef->Blast();
    });
    return go;
}

}  // namespace

void EffectTemplates::Register(eng::Engine& engine) {
    eng::Resources& res = engine.resources();
    RegisterOnce(res, GameResLoader::ScoreTextPath(), BuildScoreText);
    for (int item = 0; item < 3; ++item) {
        // The item number is captured by value, since the builder runs after the loop variable is
        // gone.
        RegisterOnce(res, GameResLoader::ItemPrefabPath(item),
                     [item](eng::Scene& scene, eng::GameObject* parent) { return BuildItem(scene, parent, item); });
    }
    RegisterOnce(res, GetRewardItemEffect::TEMPLATE, [](eng::Scene& scene, eng::GameObject* parent) {
        eng::GameObject* go = scene.CreateObject("GetRewardItemEffect", parent);
        go->AddComponent<GetRewardItemEffect>();
        return go;
    });
    RegisterOnce(res, BLAST_BOMB, BuildBlastBomb);
}

}  // namespace tenfold
