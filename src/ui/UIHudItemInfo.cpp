/*
 * Builds a row of three item icons and keeps their count texts in step with the player's items.
 * Build stores each icon in trItems and its count text in a field of its own, and the other
 * methods pick the right one by ItemType. Enabling and starting the row both write the current
 * counts, while the other paths write a number given by the caller, either at once with a pop or
 * as an animated count-up.
 */
#include "ui/UIHudItemInfo.h"

#include <algorithm>

#include "content/SoundManager.h"
#include "content/StringUtil.h"
#include "data/User.h"
#include "engine/GameObject.h"
#include "engine/TweenSequence.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "ui/UIGameScreen.h"
#include "ui/UIKit.h"

namespace tenfold {

namespace {

void PlayCountSound() {
    if (SoundManager* sound = SoundManager::instance()) sound->IncreaseCount();
}

// Relies on the child name "Count" that UIKit::ItemIcon gives its text; a null icon, a missing
// child or a child without a text gives null.
eng::UIText* CountText(eng::GameObject* icon) {
    eng::GameObject* count = icon ? icon->Find("Count") : nullptr;
    return count ? count->GetComponent<eng::UIText>() : nullptr;
}

}  // namespace

UIHudItemInfo* UIHudItemInfo::Build(eng::GameObject* parent, eng::Vec2 position, float iconSize) {
    const float step = iconSize * 1.6f;
    eng::GameObject* row = UIKit::Node(parent, "HudItemInfo", position, {step * 3.f, iconSize});
    auto* info = row->AddComponent<UIHudItemInfo>();
    // This order must match the indices GetItemObjTransform returns. With iconSize 130 the step is
    // 208, so the icons sit at x = -208, 0 and 208.
    const ItemType order[3] = {ItemType::Regen, ItemType::Rotate, ItemType::Spare};
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.f) * step;
        eng::GameObject* icon = UIKit::ItemIcon(row, "Item" + std::to_string(i), order[i], {x, 0.f}, iconSize);
        info->trItems[static_cast<size_t>(i)] = icon;
        eng::UIText* count = CountText(icon);
        if (i == 0) info->txtRegen = count;
        if (i == 1) info->txtRotate = count;
        if (i == 2) info->txtSpare = count;
    }
    return info;
}

// Looks the user up on first need and keeps it; while there is none, each call tries again.
User* UIHudItemInfo::profile() {
    if (!user) user = UIGameScreen::CurrentUser();
    return user;
}

void UIHudItemInfo::OnEnable() { UpdateHud(); }
void UIHudItemInfo::Start() { UpdateHud(); }

// Counter's scale tweens target the text's object and not the text, so both have to be killed.
void UIHudItemInfo::OnDestroy() {
    for (eng::UIText* text : {txtRegen.get(), txtRotate.get(), txtSpare.get()}) {
        if (text) {
            eng::tween::Kill(text);
            eng::tween::Kill(text->gameObject());
        }
    }
}

void UIHudItemInfo::UpdateHud() {
    User* p = profile();
    if (!p) return;
    if (eng::UIText* text = txtRegen.get()) text->text = StringUtil::SplitThousandNumber(p->regen());
    if (eng::UIText* text = txtRotate.get()) text->text = StringUtil::SplitThousandNumber(p->rotate());
    if (eng::UIText* text = txtSpare.get()) text->text = StringUtil::SplitThousandNumber(p->spare());
}

eng::GameObject* UIHudItemInfo::GetItemObjTransform(ItemType itemType) const {
    switch (itemType) {
        case ItemType::Regen: return trItems[0].get();
        case ItemType::Rotate: return trItems[1].get();
        default: return trItems[2].get();
    }
}

eng::UIText* UIHudItemInfo::TextOf(ItemType itemType) const {
    switch (itemType) {
        case ItemType::Rotate: return txtRotate.get();
        case ItemType::Regen: return txtRegen.get();
        default: return txtSpare.get();
    }
}

// `count` is the number to show, not an amount to add: 5 writes "5" whatever stood there before.
void UIHudItemInfo::IncreaseCount(ItemType itemType, int count) {
    switch (itemType) {
        case ItemType::Rotate: IncreaseRotateCount(count); break;
        case ItemType::Regen: IncreaseRegenCount(count); break;
        default: IncreaseSpareCount(count); break;
    }
}

void UIHudItemInfo::IncreaseRegenCount(int count) { ShowCount(txtRegen.get(), count); }
void UIHudItemInfo::IncreaseRotateCount(int count) { ShowCount(txtRotate.get(), count); }
void UIHudItemInfo::IncreaseSpareCount(int count) { ShowCount(txtSpare.get(), count); }

void UIHudItemInfo::ShowCount(eng::UIText* text, int count) {
    if (!text) return;
    // A tween still running on the text could overwrite the number set below.
    eng::tween::Kill(text);
    text->text = StringUtil::SplitThousandNumber(static_cast<int32_t>(count));
    UIGameScreen::Pop(text->gameObject());
    PlayCountSound();
}

float UIHudItemInfo::CounterDuration(int from, int to) {
    // From 0 to 240 takes 2 s; from 0 to 30 would take 0.25 s and is raised to 0.5 s, as is a
    // count that goes down.
    return std::max(static_cast<float>(to - from) / COUNT_PER_SECOND, COUNT_MIN_TIME);
}

float UIHudItemInfo::Counter(ItemType itemType, int from, int to) {
    eng::UIText* text = TextOf(itemType);
    const float duration = CounterDuration(from, to);
    // Callers still get the full duration without a text, so their timing does not change.
    if (!text) return duration;
    // Shared because the callback goes on running after this method has returned.
    auto steps = std::make_shared<int>(0);
    UIGameScreen::CountUp(text, from, to, duration, [steps] {
        if (++*steps % COUNT_SOUND_EVERY == 0) PlayCountSound();
    });
    eng::GameObject* object = text->gameObject();
    // Ends an earlier scale so two do not pull at the object; the shrink is delayed until the
    // growth is over.
    eng::tween::Kill(object);
    eng::tween::Scale(object, COUNT_SCALE, duration);
    eng::tween::Scale(object, 1.f, COUNT_BACK_TIME)->SetDelay(duration);
    return duration;
}

}  // namespace tenfold
