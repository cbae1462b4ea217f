/*
 * Plays the part of an ad network with timers and views of the game's own engine. A load answers
 * through a delayed event and marks one unit ready; showing uses that ad up, opens the view and
 * starts a chain of ticks that runs the countdown. The last tick, the close button and a preset
 * outcome all end in the same closing step, which raises the final events. The banner is separate:
 * its unit and colour are stored first, and the strip is built when that unit is shown.
 */
#include "app/ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "app/ServiceOverlay.h"
#include "content/StringTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "ui/UIKit.h"

namespace tenfold {
namespace {

// Seconds between countdown steps: the 5-second ad takes 50 of them.
constexpr float kTick = 0.1f;

// The card under the title band: the words, the reward's picture and its name.
constexpr eng::Vec2 CARD_SIZE{900.f, 1116.f};
constexpr float ICON_SIZE = 380.f;

// The countdown line in the player's language ("Reward in 3 s").
std::string CountdownText(int seconds) {
    // Before the string table is loaded the English pattern stands in, so the line is never blank.
    const std::string pattern = StringTable::IsLoaded() ? StringTable::Get("ad_reward_in") : "Reward in {0} s";
    return UIKit::Format(pattern, {std::to_string(seconds)});
}

}  // namespace

HouseAdNetwork::HouseAdNetwork(eng::Engine* engine) : engine_(engine ? engine : eng::Engine::Current()) {}

// Both views are marked to survive scene loads, so a scene change does not remove them and they
// must be destroyed here.
HouseAdNetwork::~HouseAdNetwork() {
    if (auto* v = view_.get()) v->scene().Destroy(v);
    if (auto* b = banner_.get()) b->scene().Destroy(b);
}

void HouseAdNetwork::SetFillRate(double rate) { fillRate_ = std::clamp(rate, 0.0, 1.0); }

// An empty placement name is reported as "house". The name is that of the last ad shown, so load
// events carry it too.
AdInfo HouseAdNetwork::Info(const std::string& unit) const {
    return {unit, NETWORK_NAME, placement_.empty() ? std::string("house") : placement_, 0.0};
}

void HouseAdNetwork::Initialize() {
    if (!engine_ || initialized_) return;
    engine_->scheduler().ExecuteAfter(&life_, INIT_DELAY, [this] {
        // Set before the event, so a listener that asks IsInitialized gets true.
        initialized_ = true;
        onInitialized.Raise();
    });
}

// Only stores the unit and colour; ShowBanner ignores a unit that does not match the stored one.
void HouseAdNetwork::CreateBanner(const std::string& unit, eng::Color background) {
    bannerUnit_ = unit;
    bannerBackground_ = background;
}

void HouseAdNetwork::ShowBanner(const std::string& unit) {
    // While a strip exists a repeated call does nothing and raises no second loaded event.
    if (!engine_ || unit != bannerUnit_ || banner_) return;
    eng::GameObject* root = engine_->scene().CreateObject(BANNER_VIEW);
    root->DontDestroyOnLoad();
    auto* canvas = root->AddComponent<eng::Canvas>();
    // One below the overlays' order, so a full-screen service view covers the strip.
    canvas->sortingOrder = ServiceOverlay::SORTING_ORDER - 1;
    canvas->referenceResolution = ServiceOverlay::CANVAS_SIZE;
    canvas->matchWidthOrHeight = 0.5f;

    // The strip sits on the bottom edge of the safe area.
    const auto& platform = engine_->platform();
    const eng::PixelRect safe = platform.safeArea();
    const float screenHeight = static_cast<float>(std::max(1, platform.screenHeight()));
    // Share of the screen below the safe area, used as an anchor. With a height of 2400 and a safe
    // area from 100 to 2340 it is 60 / 2400 = 0.025. The divisor is kept at 1 or more against a
    // zero height.
    const float bottomInset = static_cast<float>(platform.screenHeight() - (safe.y + safe.height)) / screenHeight;

    eng::GameObject* strip = engine_->scene().CreateObject(std::string(BANNER_VIEW) + ".strip", root);
    auto& rect = eng::RequireRectTransform(*strip);
    rect.SetAnchors({0.f, bottomInset}, {1.f, bottomInset});
    // With the pivot on its lower edge the strip grows upwards from the inset, and the zero width
    // delta keeps it as wide as the canvas.
    rect.pivot = {0.5f, 0.f};
    rect.anchoredPosition = {0.f, 0.f};
    rect.sizeDelta = {0.f, BANNER_HEIGHT};
    strip->AddComponent<eng::UIImage>()->color = bannerBackground_;
    ServiceOverlay::AddText(strip, std::string(BANNER_VIEW) + ".text", "Tenfold - clear ten in a row!", {}, 44.f,
                            {1.f, 0.85f, 0.3f, 1.f});
    banner_ = root;
    engine_->scheduler().ExecuteAfter(&life_, LOAD_DELAY, [this, unit] { onBannerLoaded.Raise(unit, Info(unit)); });
}

void HouseAdNetwork::LoadRewardedAd(const std::string& unit) {
    // One load runs at a time, whatever its unit. Asking for a unit that is already ready is
    // ignored too, with no event.
    if (!engine_ || loading_ || (ready_ && readyUnit_ == unit)) return;
    loading_ = true;
    ++loadRequests_;
    engine_->scheduler().ExecuteAfter(&life_, LOAD_DELAY, [this, unit] {
        // Cleared before either event, so a handler may ask for another load at once.
        loading_ = false;
        // A rate of 1 fills and a rate of 0 fails without drawing a number; at 0.25 a draw below
        // 0.25 fills.
        const bool filled = fillRate_ >= 1.0 || (fillRate_ > 0.0 && fill_.Value() < fillRate_);
        if (!filled) {
            onRewardedLoadFailed.Raise(unit, "no fill");
            return;
        }
        ready_ = true;
        readyUnit_ = unit;
        onRewardedLoaded.Raise(unit, Info(unit));
    });
}

// Not a plain query: it clears a preset Unavailable, so a second call can answer differently.
bool HouseAdNetwork::IsRewardedAdReady(const std::string& unit) const {
    if (nextOutcome_ == RewardOutcome::Unavailable) {
        nextOutcome_.reset();
        return false;
    }
    return ready_ && readyUnit_ == unit && !showing_;
}

void HouseAdNetwork::ShowRewardedAd(const std::string& unit, const AdPlacement& placement) {
    // Reached with Unavailable still set when the caller shows without asking first. A loaded ad
    // stays ready for the next show.
    if (nextOutcome_ == RewardOutcome::Unavailable) {
        nextOutcome_.reset();
        return;
    }
    if (!IsRewardedAdReady(unit) || !engine_) return;
    ready_ = false;
    showing_ = true;
    // Set before the events below, because Info reads it.
    placement_ = placement.name;
    OpenView(unit, placement);
    onRewardedDisplayed.Raise(unit, Info(unit));
    onRewardedRevenuePaid.Raise(unit, Info(unit));
    if (nextOutcome_) {
        // Read and cleared before Finish, whose handlers may preset the next outcome.
        const bool rewarded = *nextOutcome_ == RewardOutcome::Reward;
        nextOutcome_.reset();
        Finish(unit, rewarded);
        return;
    }
    engine_->scheduler().ExecuteAfter(&life_, kTick, [this, unit] { Tick(unit); });
}

void HouseAdNetwork::OpenView(const std::string& unit, const AdPlacement& placement) {
    secondsLeft_ = REWARDED_SECONDS;
    const std::string name = REWARDED_VIEW;
    eng::GameObject* view = ServiceOverlay::Create(*engine_, name, "ad_title", "Img/UI/Game_Background",
                                                   [this, unit] { Finish(unit, false); });
    view->DontDestroyOnLoad();
    // The card names what the ad pays for: the reward's picture and its caption.
    eng::GameObject* card = UIKit::Panel(view, name + ".card", {0.f, -60.f}, CARD_SIZE);
    eng::UIText* intro = UIKit::Title(card, "ad_reward_for", {0.f, UIKit::PanelTitleY(CARD_SIZE)});
    intro->fontSize = UIKit::BUTTON_TEXT_SIZE;
    intro->gameObject()->SetName(name + ".card.title");
    intro->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta = {CARD_SIZE.x - 100.f, 120.f};
    if (!placement.icon.empty()) {
        UIKit::Image(card, name + ".card.icon", placement.icon, {0.f, 20.f}, {ICON_SIZE, ICON_SIZE});
    }
    eng::UIText* caption = UIKit::Text(card, name + ".card.text", placement.caption, {0.f, -260.f},
                                       {CARD_SIZE.x - 100.f, 150.f}, UIKit::TITLE_SIZE, UIKit::TEXT_TITLE);
    caption->bold = true;
    caption->outline = true;
    caption->outlineColor = UIKit::OUTLINE;
    caption->outlineWidth = 5.f;
    // The card ends at -60 - 558 = -618 and the pill's top is at -760 + 65 = -695, so they stay 77
    // units apart.
    eng::GameObject* pill = UIKit::Image(view, name + ".countdown.back", "Img/UI/Pill", {0.f, -760.f}, {560.f, 130.f})
                                ->gameObject();
    pill->GetComponent<eng::UIImage>()->preserveAspect = false;
    eng::UIText* countdown = UIKit::Text(view, name + ".countdown", CountdownText(static_cast<int>(REWARDED_SECONDS)),
                                         {0.f, -760.f}, {520.f, 110.f}, UIKit::LABEL_SIZE, UIKit::TEXT_LIGHT);
    countdown->bold = true;
    countdown->outline = true;
    countdown->outlineColor = UIKit::OUTLINE_SKY;
    view_ = view;
}

void HouseAdNetwork::Tick(const std::string& unit) {
    eng::GameObject* view = view_.get();
    // With no ad showing, or its view gone, the chain stops here because no further tick is
    // scheduled.
    if (!showing_ || !view) return;
    secondsLeft_ = std::max(0.f, secondsLeft_ - kTick);
    // Repeated subtraction of 0.1 leaves a small rounding rest, so anything this close to zero
    // counts as the end.
    if (secondsLeft_ <= 1e-4f) {
        Finish(unit, true);
        return;
    }
    if (auto* countdown = view->Find(std::string(REWARDED_VIEW) + ".countdown")) {
        // Rounds up, so 4.9 still reads 5. The small offset keeps a rest such as 4.000001 from
        // reading 5 instead of 4.
        countdown->GetComponent<eng::UIText>()->text = CountdownText(static_cast<int>(std::ceil(secondsLeft_ - 1e-4f)));
    }
    if (auto* card = view->Find(std::string(REWARDED_VIEW) + ".card")) {
        // Elapsed time drives a gentle pulse between 0.98 and 1.02 of full size, about 1.6 seconds
        // a cycle.
        const float t = REWARDED_SECONDS - secondsLeft_;
        card->SetLocalScale(1.f + 0.02f * std::sin(t * 4.f));
    }
    engine_->scheduler().ExecuteAfter(&life_, kTick, [this, unit] { Tick(unit); });
}

void HouseAdNetwork::Finish(const std::string& unit, bool rewarded) {
    if (!showing_) return;
    // Cleared first, so a second call, even from a handler of the events below, does nothing, and
    // a handler can already show another ad.
    showing_ = false;
    if (auto* v = view_.get()) v->scene().Destroy(v);
    view_.reset();
    if (rewarded) onRewardedReceivedReward.Raise(unit, Info(unit));
    onRewardedHidden.Raise(unit, Info(unit));
}

}  // namespace tenfold
