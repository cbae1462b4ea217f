/*
 * Sends item icons one after another from a source to a destination and then removes itself. A
 * caller creates the effect, sets it up through the chained setters and calls Execute, which
 * schedules one SpawnIcon per icon. Each icon pops in, flies and is destroyed at the end of its
 * flight; Landed counts them and ends the effect after the last. Setup belongs before Execute,
 * since the number scheduled and the number Landed waits for both come from count.
 */
#include "game/GetRewardItemEffect.h"

#include <memory>

#include "content/GameResLoader.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"

namespace tenfold {

GetRewardItemEffect* GetRewardItemEffect::CreateInstance(eng::Engine& engine) {
    eng::GameObject* go = engine.resources().Instantiate(TEMPLATE);
    if (!go) {
        eng::log::Warning(std::string("No template under ") + TEMPLATE);
        return nullptr;
    }
    go->SetPosition({0.f, 0.f, 0.f});
    auto* effect = go->GetComponent<GetRewardItemEffect>();
    return effect ? effect : go->AddComponent<GetRewardItemEffect>();
}

GetRewardItemEffect* GetRewardItemEffect::CreateInstance() {
    eng::Engine* engine = eng::Engine::Current();
    return engine ? CreateInstance(*engine) : nullptr;
}

GetRewardItemEffect* GetRewardItemEffect::SetSource(eng::GameObject* source) {
    srcTr = source;
    // Keeps the position of this moment; icons start from it even if the source moves later.
    if (source) srcPos = source->position();
    return this;
}

GetRewardItemEffect* GetRewardItemEffect::SetSource(eng::Vec3 position) {
    srcTr.reset();
    srcPos = position;
    return this;
}

GetRewardItemEffect* GetRewardItemEffect::SetDest(eng::GameObject* dest) {
    restTr = dest;
    return this;
}

GetRewardItemEffect* GetRewardItemEffect::SetItem(ItemType type, int iconCount) {
    itemType = type;
    count = iconCount;
    return this;
}

GetRewardItemEffect* GetRewardItemEffect::SetSpeed(float seconds) {
    speed = seconds;
    return this;
}

GetRewardItemEffect* GetRewardItemEffect::SetScale(float iconScale) {
    scale = iconScale;
    return this;
}

GetRewardItemEffect* GetRewardItemEffect::SetDelayBeforeMove(float seconds) {
    delayBeforeMove = seconds;
    return this;
}

eng::Vec3 GetRewardItemEffect::DestPosition() const {
    // Without a destination the icons land where they appeared.
    return restTr ? restTr->position() : srcPos;
}

void GetRewardItemEffect::Execute() {
    if (count <= 0) {
        // Nothing to fly: finish at once.
        finished_ = true;
        // Runs inside Execute, so onFinish must be set before that call; the effect is on its way
        // out when Execute returns.
        if (onFinish) onFinish();
        gameObject()->scene().Destroy(gameObject());
        return;
    }
    eng::Scheduler& scheduler = engine().scheduler();
    for (int i = 0; i < count; ++i) {
        scheduler.ExecuteAfter(this, delayBeforeMove + ICON_INTERVAL * static_cast<float>(i), [this] { SpawnIcon(); });
    }
}

void GetRewardItemEffect::SpawnIcon() {
    eng::GameObject* icon = nullptr;
    if (const Prefab* prefab = GameResLoader::LoadItem(static_cast<int>(itemType))) icon = prefab->Instantiate(gameObject());
    if (!icon) {
        // No item template: draw the item's icon on a plain sprite.
        icon = gameObject()->scene().CreateObject("Item", gameObject());
        auto* sprite = icon->AddComponent<eng::SpriteRenderer>(GameResLoader::ItemIconPath(static_cast<int>(itemType)));
        sprite->sortingLayer = eng::SortingLayer::Overlay;
    }
    icon->SetPosition(srcPos);
    // Read before the scale goes to 0 on the next line; a `scale` of 0 means the icon keeps its
    // own size.
    const eng::Vec3 target = scale == 0.f ? icon->localScale() : eng::Vec3{scale, scale, scale};
    icon->SetLocalScale(0.f);
    eng::tween::Scale(icon, target, POP_TIME)->SetEase(eng::Ease::OutBounce);
    if (onStartTarget) onStartTarget();

    eng::tween::Scale(icon, 0.f, SHRINK_TIME)->SetDelay(SHRINK_START)->SetEase(eng::Ease::Linear);

    // The flag is shared because the update and complete callbacks each hold a copy of arrive; a
    // plain bool would be copied with them and could report the arrival twice.
    auto arrived = std::make_shared<bool>(false);
    eng::Ref<eng::GameObject> iconRef(icon);
    // Fixed when the icon appears: a destination that moves later is followed by the icons still
    // to spawn, not by this one.
    const eng::Vec3 dest = DestPosition();
    const auto arrive = [this, arrived] {
        if (*arrived) return;
        *arrived = true;
        if (onMovedTarget) onMovedTarget();
    };
    eng::tween::MoveWorld(icon, dest, speed)
        ->SetDelay(FLY_START)
        ->SetEase(eng::Ease::OutExpo)
        ->OnStart([this] {
            if (onMoveTarget) onMoveTarget();
        })
        ->OnUpdate([iconRef, dest, arrive] {
            if (iconRef && eng::Distance(iconRef->position(), dest) < ARRIVE_DISTANCE) arrive();
        })
        ->OnComplete([this, iconRef, arrive] {
            // Covers a flight whose updates never came within ARRIVE_DISTANCE; otherwise it does
            // nothing.
            arrive();
            if (iconRef) iconRef->scene().Destroy(iconRef.get());
            Landed();
        });
}

void GetRewardItemEffect::Landed() {
    ++landed_;
    // With three icons the first two landings return here and the third goes on.
    if (landed_ < count || finished_) return;
    finished_ = true;
    if (onFinish) onFinish();
    gameObject()->scene().Destroy(gameObject());
}

}  // namespace tenfold
