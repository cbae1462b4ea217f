/*
 * Builds a collection card once and refreshes it as often as needed. Build makes the whole node
 * tree, optional parts included; Init then picks what shows from the feature's thresholds, the
 * user's ad count or score, and whether the feature is owned. Taking a feature adds it to the
 * user's collection and runs Init again, so the card is redrawn from the user's data instead of
 * being patched. The checked preference outlives the card and keeps its new mark from appearing
 * twice. Build does not set dim, so code here has to allow for it being null.
 */
#include "ui/UICollectCell.h"

#include <algorithm>
#include <cstdint>

#include "services/LogEvent.h"
#include "content/GameResLoader.h"
#include "content/StringTable.h"
#include "content/StringUtil.h"
#include "data/CurrentPrefs.h"
#include "data/GameConfig.h"
#include "data/User.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/IAppFlow.h"
#include "ui/UIKit.h"
#include "ui/UIViewManager.h"

namespace tenfold {

namespace {

constexpr const char* BG_COLLECTED = "Img/UI/Card_Open";
constexpr const char* BG_LOCKED = "Img/UI/Card_Locked";
constexpr eng::Color HIGHLIGHT{1.f, 0.86f, 0.3f, 0.55f};
constexpr eng::Vec2 BAR_SIZE{360.f, 52.f};
// The bubble and the dim layer behind it sort above the list.
constexpr int BUBBLE_SORTING_ORDER = 60;

void SetActive(eng::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

std::string UICollectCell::CheckedKey(int feature) { return CHECKED_KEY_PREFIX + std::to_string(feature); }
std::string UICollectCell::InfoButtonName(int feature) { return "collect.info." + std::to_string(feature); }
std::string UICollectCell::ReceiveButtonName(int feature) { return "collect.receive." + std::to_string(feature); }

UICollectCell* UICollectCell::Build(eng::GameObject* parent, const std::string& name, eng::Vec2 position) {
    eng::GameObject* card = UIKit::Node(parent, name, position, SIZE);
    auto* cell = card->AddComponent<UICollectCell>();
    cell->spBG = {BG_COLLECTED, BG_LOCKED};

    // The highlight is 504 x 564 around a card of 480 x 540, so it reaches 12 units past the card
    // on each side. Init shows it while an ad feature can be taken.
    eng::GameObject* highlight = UIKit::Node(card, "CardEffect", {}, SIZE + eng::Vec2{24.f, 24.f});
    auto* glow = highlight->AddComponent<eng::UIImage>(BG_COLLECTED);
    glow->color = HIGHLIGHT;
    glow->raycastTarget = false;
    cell->cardEffect = highlight;

    eng::GameObject* back = UIKit::StretchNode(card, "BG");
    auto* bg = back->AddComponent<eng::UIImage>(BG_LOCKED);
    bg->raycastTarget = false;
    cell->imgBG = bg;

    eng::UIText* title = UIKit::Text(card, "Name", "", {0.f, 215.f}, {420.f, 70.f}, 46.f, UIKit::TEXT_DARK);
    title->bold = true;
    cell->txtName = title;
    cell->imgViewAd = UIKit::Image(card, "ViewAd", "Img/UI/Btn_Ad", {-185.f, 215.f}, {70.f, 70.f})->gameObject();

    // The animal doubles as the info button.
    eng::Button* info = UIKit::IconButton(card, "", "", {0.f, 45.f}, [cell] { cell->OnClickInfo(); }, {250.f, 250.f});
    info->gameObject()->SetName("");
    cell->imgAnimal = info->gameObject()->GetComponent<eng::UIImage>();
    eng::GameObject* sparkle = UIKit::Image(card, "ReceiveEffect", "Img/Effect/Particle_Star", {0.f, 45.f},
                                            {330.f, 330.f})->gameObject();
    sparkle->GetComponent<eng::UIImage>()->color = eng::Color{1.f, 0.9f, 0.35f, 0.8f};
    cell->receiveEffect = sparkle;

    eng::UIText* condition = UIKit::Text(card, "Condition", "", {0.f, -120.f}, {420.f, 60.f}, UIKit::SMALL_SIZE,
                                         UIKit::TEXT_MUTED);
    cell->txtAcquisitionValue = condition;

    eng::GameObject* bar = UIKit::Node(card, "Progress", {0.f, -200.f}, BAR_SIZE);
    bar->AddComponent<eng::UIImage>("Img/UI/Bar_Back")->raycastTarget = false;
    eng::GameObject* fillObject = UIKit::StretchNode(bar, "Fill");
    auto* fill = fillObject->AddComponent<eng::UIImage>("Img/UI/Bar_Fill");
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->raycastTarget = false;
    cell->imgProgressFill = fill;
    eng::UIText* value = UIKit::Text(bar, "Value", "", {}, BAR_SIZE, 34.f, UIKit::TEXT_LIGHT);
    value->bold = true;
    value->outline = true;
    value->outlineColor = UIKit::OUTLINE;
    cell->txtProgressValue = value;

    // Shares its position with the progress bar. Init shows the bar below the ad threshold and the
    // button only from it on, so the two are not visible together.
    eng::Button* receive = UIKit::TextButton(card, "", UIKit::ButtonKind::Primary, "gamereward_get", {0.f, -200.f},
                                             [cell] { cell->OnClickReceiveBtn(); }, {320.f, 100.f});
    cell->btnReceive = receive->gameObject();

    eng::GameObject* mark = UIKit::Node(card, "NewMark", {175.f, 225.f}, {130.f, 70.f});
    mark->AddComponent<eng::UIImage>(UIKit::ButtonSprite(UIKit::ButtonKind::Accent))->raycastTarget = false;
    eng::UIText* markText = UIKit::Label(mark, "Text", "collect_new", {0.f, 3.f}, {120.f, 60.f}, 34.f,
                                         UIKit::TEXT_LIGHT);
    markText->bold = true;
    cell->newMark = mark;

    // The info bubble over the card; a tap on it closes it again.
    eng::GameObject* bubble = UIKit::Node(card, "Bubble", {0.f, 40.f}, {460.f, 300.f});
    auto* bubbleCanvas = bubble->AddComponent<eng::Canvas>();
    bubbleCanvas->overrideSorting = true;
    bubbleCanvas->sortingOrder = BUBBLE_SORTING_ORDER;
    bubble->AddComponent<eng::UIImage>("Img/UI/Bubble");
    bubble->AddComponent<eng::Button>()->onClick.Subscribe([cell] { cell->HideBubbleMsg(); });
    eng::UIText* desc = UIKit::Text(bubble, "Desc", "", {}, {400.f, 240.f}, UIKit::SMALL_SIZE, UIKit::TEXT_DARK);
    cell->txtBubbleMsg = desc;
    return cell;
}

// Found through the fill's parent, since Build puts the fill directly under the bar. A node
// inserted between them would become what Init hides, leaving the bar's back visible.
eng::GameObject* UICollectCell::progressBar() const {
    eng::UIImage* fill = imgProgressFill.get();
    return fill ? fill->gameObject()->parent() : nullptr;
}

// Relies on the description text being a direct child of the bubble, as Build makes it; null once
// the text is gone.
eng::GameObject* UICollectCell::bubble() const {
    eng::UIText* text = txtBubbleMsg.get();
    return text ? text->gameObject()->parent() : nullptr;
}

// Build leaves the bubble active, so it has to be hidden before the card is first used.
void UICollectCell::Start() { HideBubbleMsg(); }

void UICollectCell::OnDestroy() {
    // The opening tween from OnClickInfo runs on the bubble and must not go on after the card is
    // destroyed.
    if (eng::GameObject* b = bubble()) eng::tween::Kill(b);
}

// Can run repeatedly on the same card; OnClickReceiveBtn uses it to redraw. The feature number and
// button names are set even when there is no user or the number is out of range, while the rest of
// the card is then left as it was.
void UICollectCell::Init(int feature) {
    featureType = feature;
    // The buttons carry the feature in their names.
    if (eng::UIImage* animal = imgAnimal.get()) animal->gameObject()->SetName(InfoButtonName(feature));
    if (eng::GameObject* receive = btnReceive.get()) receive->SetName(ReceiveButtonName(feature));

    if (!user) {
        if (IAppFlow* app = UIViewManager::AppFlowOf(*this)) user = &app->user();
    }
    if (!user || feature < 1 || feature > COLLECT_FEATURE_COUNT) return;

    // Features count from 1 and the threshold tables from 0, so feature 1 reads entry 0. The range
    // check above keeps the index inside both tables.
    const size_t index = static_cast<size_t>(feature - 1);
    const int32_t scoreThreshold = GameConfig::COLLECT_SCORE[index];
    const int32_t adThreshold = GameConfig::COLLECT_VIEW_AD[index];
    const bool has = user->collect.Has(static_cast<CollectFeatureType>(feature));

    // Clears what an earlier Init may have shown; the branches below only turn on the parts that
    // still apply.
    SetActive(newMark.get(), false);
    SetActive(btnReceive.get(), false);
    SetActive(receiveEffect.get(), false);
    SetActive(cardEffect.get(), false);
    if (has) CheckNewMark();

    eng::UIImage* fill = imgProgressFill.get();
    eng::UIText* value = txtProgressValue.get();
    eng::UIText* condition = txtAcquisitionValue.get();
    // A score threshold of zero or less is what marks an ad feature; its ad threshold then
    // applies.
    if (scoreThreshold <= 0) {
        // Unlocked by watching ads.
        SetActive(imgViewAd.get(), true);
        if (condition)
            condition->text = UIKit::Format(StringTable::Get("collect_ad_get"), {std::to_string(adThreshold)});
        const int32_t watched = user->viewAd();
        // With a threshold of 10, 4 ads give 0.4 and "4 / 10"; 12 ads give 1.2, while the text
        // stops at "10 / 10". A threshold of 0 gives progress 0, which avoids the division and
        // never makes the feature receivable.
        const float progress = adThreshold > 0 ? static_cast<float>(watched) / static_cast<float>(adThreshold) : 0.f;
        if (fill) fill->SetFillAmount(progress);
        if (value)
            value->text = UIKit::Format("{0} / {1}", {std::to_string(std::min(watched, adThreshold)),
                                                      std::to_string(adThreshold)});
        const bool receivable = progress >= 1.f && !has;
        SetActive(btnReceive.get(), receivable);
        SetActive(cardEffect.get(), receivable);
        // Once the threshold is reached the bar goes away whether or not the feature was taken, so
        // an owned card with enough ads shows neither bar nor button.
        SetActive(progressBar(), progress < 1.f);
        if (receivable) CheckNewMark();
    } else {
        SetActive(imgViewAd.get(), false);
        if (condition)
            condition->text = UIKit::Format(StringTable::Get("collect_score_get"),
                                            {StringUtil::SplitThousandNumber(scoreThreshold)});
        const uint64_t score = user->cumulativeScore();
        const uint64_t threshold = static_cast<uint64_t>(scoreThreshold);
        // Divided as doubles and narrowed last, because a float cannot hold large scores exactly.
        // The result only drives the fill; the percent and the bar's visibility use integers.
        const float progress = static_cast<float>(static_cast<double>(score) / static_cast<double>(threshold));
        if (fill) fill->SetFillAmount(progress);
        // The whole percent, worked out in integers so that 450 of 1000 reads 45 %.
        const uint64_t percent = score >= threshold ? 100 : score * 100 / threshold;
        // Integer division rounds down, so 999 of 1000 reads 99 % and 100 % appears only at the
        // threshold. The product score * 100 is formed only for scores below a 32-bit threshold,
        // so it fits in 64 bits.
        if (value) value->text = std::to_string(percent) + " %";
        // Compares the integers because the float may round up: 999,999,999 of 1,000,000,000
        // becomes 1.0 there, yet the bar must still show.
        SetActive(progressBar(), score < threshold);
    }

    // The name stays blank until the feature is owned, while the description in the bubble is
    // filled in either way.
    if (eng::UIText* name = txtName.get())
        name->text = has ? StringTable::Get("collect_" + std::to_string(feature)) : std::string();
    if (eng::UIText* desc = txtBubbleMsg.get()) {
        desc->text = UIKit::Wrap(StringTable::Get("collect_" + std::to_string(feature) + "_desc"), desc->fontSize,
                                 desc->rectTransform() ? desc->rectTransform()->sizeDelta.x : 400.f);
    }
    if (eng::UIImage* bg = imgBG.get()) bg->sprite = spBG[has ? 0 : 1];
    if (eng::UIImage* animal = imgAnimal.get()) animal->sprite = GameResLoader::LoadCollectAnimal(has, feature);
}

// Shows the mark only if the key is still 0, then stores 1, so the read has to come before the
// write. For an ad feature, becoming receivable uses up the mark, and owning it later does not
// bring it back. The mark itself stays on until the next Init hides it.
void UICollectCell::CheckNewMark() {
    eng::PreferenceStore& prefs = CurrentPrefs();
    const std::string key = CheckedKey(featureType);
    if (prefs.GetInt(key, 0) == 0) SetActive(newMark.get(), true);
    prefs.SetInt(key, 1);
}

void UICollectCell::OnClickReceiveBtn() {
    if (!user || featureType < 1 || featureType > COLLECT_FEATURE_COUNT) return;
    // With the key already set, the Init below finds the feature checked and leaves the new mark
    // hidden.
    CurrentPrefs().SetInt(CheckedKey(featureType), 1);
    user->collect.Add(static_cast<CollectFeatureType>(featureType));
    Init(featureType);
    // Has to follow Init, which switches this effect off.
    SetActive(receiveEffect.get(), true);
}

void UICollectCell::OnClickInfo() {
    if (eng::GameObject* b = bubble()) {
        b->SetActive(true);
        // A second tap can arrive while the bubble is still growing. The running tween is stopped
        // before the scale returns to 0, or it would compete with the new one.
        eng::tween::Kill(b);
        b->SetLocalScale(0.f);
        eng::tween::Scale(b, 1.f, BUBBLE_TIME)->SetEase(eng::Ease::OutExpo);
    }
    SetActive(dim.get(), true);
    LogEvent::CustomEvent("collection_info_click");
}

void UICollectCell::HideBubbleMsg() {
    SetActive(bubble(), false);
    SetActive(dim.get(), false);
}

}  // namespace tenfold
