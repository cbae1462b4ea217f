#include "app/ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "app/ServiceOverlay.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace tenfold {
namespace {

constexpr float kTick = 0.1f;

struct Card {
    const char* title;
    const char* text;
    eng::Color color;
};

constexpr Card kCards[] = {
    {"Rotate", "Turn your pieces a quarter turn", {0.93f, 0.45f, 0.25f, 1.f}},
    {"Regen", "Deal a fresh tray of three pieces", {0.25f, 0.62f, 0.88f, 1.f}},
    {"Spare", "Park a piece in the spare slot", {0.40f, 0.75f, 0.36f, 1.f}},
    {"Collection", "Find all twelve animals", {0.72f, 0.45f, 0.86f, 1.f}},
};

}  // namespace

HouseAdNetwork::HouseAdNetwork(eng::Engine* engine) : engine_(engine ? engine : eng::Engine::Current()) {}

HouseAdNetwork::~HouseAdNetwork() {
    if (auto* v = view_.get()) v->scene().Destroy(v);
    if (auto* b = banner_.get()) b->scene().Destroy(b);
}

void HouseAdNetwork::SetFillRate(double rate) { fillRate_ = std::clamp(rate, 0.0, 1.0); }

AdInfo HouseAdNetwork::Info(const std::string& unit) const { return {unit, NETWORK_NAME, "house", 0.0}; }

void HouseAdNetwork::Initialize() {
    if (!engine_ || initialized_) return;
    engine_->scheduler().ExecuteAfter(&life_, INIT_DELAY, [this] {
        initialized_ = true;
        onInitialized.Raise();
    });
}

void HouseAdNetwork::CreateBanner(const std::string& unit, eng::Color background) {
    bannerUnit_ = unit;
    bannerBackground_ = background;
}

void HouseAdNetwork::ShowBanner(const std::string& unit) {
    if (!engine_ || unit != bannerUnit_ || banner_) return;
    eng::GameObject* root = engine_->scene().CreateObject(BANNER_VIEW);
    root->DontDestroyOnLoad();
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingOrder = ServiceOverlay::SORTING_ORDER - 1;
    canvas->referenceResolution = ServiceOverlay::CANVAS_SIZE;
    canvas->matchWidthOrHeight = 0.5f;

    // The strip sits on the bottom edge of the safe area.
    const auto& platform = engine_->platform();
    const eng::PixelRect safe = platform.safeArea();
    const float screenHeight = static_cast<float>(std::max(1, platform.screenHeight()));
    const float bottomInset = static_cast<float>(platform.screenHeight() - (safe.y + safe.height)) / screenHeight;

    eng::GameObject* strip = engine_->scene().CreateObject(std::string(BANNER_VIEW) + ".strip", root);
    auto& rect = eng::RequireRectTransform(*strip);
    rect.SetAnchors({0.f, bottomInset}, {1.f, bottomInset});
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
    if (!engine_ || loading_ || (ready_ && readyUnit_ == unit)) return;
    loading_ = true;
    ++loadRequests_;
    engine_->scheduler().ExecuteAfter(&life_, LOAD_DELAY, [this, unit] {
        loading_ = false;
        const bool filled = fillRate_ >= 1.0 || (fillRate_ > 0.0 && eng::Random::Value() < fillRate_);
        if (!filled) {
            onRewardedLoadFailed.Raise(unit, "no fill");
            return;
        }
        ready_ = true;
        readyUnit_ = unit;
        onRewardedLoaded.Raise(unit, Info(unit));
    });
}

bool HouseAdNetwork::IsRewardedAdReady(const std::string& unit) const {
    if (nextOutcome_ == RewardOutcome::Unavailable) {
        nextOutcome_.reset();
        return false;
    }
    return ready_ && readyUnit_ == unit && !showing_;
}

void HouseAdNetwork::ShowRewardedAd(const std::string& unit) {
    if (nextOutcome_ == RewardOutcome::Unavailable) {
        nextOutcome_.reset();
        return;
    }
    if (!IsRewardedAdReady(unit) || !engine_) return;
    ready_ = false;
    showing_ = true;
    OpenView(unit);
    onRewardedDisplayed.Raise(unit, Info(unit));
    onRewardedRevenuePaid.Raise(unit, Info(unit));
    if (nextOutcome_) {
        const bool rewarded = *nextOutcome_ == RewardOutcome::Reward;
        nextOutcome_.reset();
        Finish(unit, rewarded);
        return;
    }
    engine_->scheduler().ExecuteAfter(&life_, kTick, [this, unit] { Tick(unit); });
}

void HouseAdNetwork::OpenView(const std::string& unit) {
    const Card& card = kCards[cardIndex_++ % std::size(kCards)];
    secondsLeft_ = REWARDED_SECONDS;
    eng::GameObject* view = ServiceOverlay::Create(*engine_, REWARDED_VIEW, "Tenfold", {0.f, 0.f, 0.f, 0.94f},
                                                   [this, unit] { Finish(unit, false); });
    view->DontDestroyOnLoad();
    eng::GameObject* panel = ServiceOverlay::AddPanel(view, std::string(REWARDED_VIEW) + ".card", {0.f, 80.f},
                                                      {820.f, 900.f}, card.color);
    ServiceOverlay::AddText(panel, std::string(REWARDED_VIEW) + ".card.title", card.title, {0.f, 200.f}, 96.f);
    ServiceOverlay::AddText(panel, std::string(REWARDED_VIEW) + ".card.text", card.text, {0.f, -60.f}, 48.f);
    ServiceOverlay::AddText(view, std::string(REWARDED_VIEW) + ".countdown", "Reward in 5", {0.f, -600.f}, 56.f);
    view_ = view;
}

void HouseAdNetwork::Tick(const std::string& unit) {
    eng::GameObject* view = view_.get();
    if (!showing_ || !view) return;
    secondsLeft_ = std::max(0.f, secondsLeft_ - kTick);
    if (secondsLeft_ <= 1e-4f) {
        Finish(unit, true);
        return;
    }
    if (auto* countdown = view->Find(std::string(REWARDED_VIEW) + ".countdown")) {
        countdown->GetComponent<eng::UIText>()->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft_ - 1e-4f)));
    }
    if (auto* card = view->Find(std::string(REWARDED_VIEW) + ".card")) {
        const float t = REWARDED_SECONDS - secondsLeft_;
        card->SetLocalScale(1.f + 0.04f * std::sin(t * 4.f));
    }
    engine_->scheduler().ExecuteAfter(&life_, kTick, [this, unit] { Tick(unit); });
}

void HouseAdNetwork::Finish(const std::string& unit, bool rewarded) {
    if (!showing_) return;
    showing_ = false;
    if (auto* v = view_.get()) v->scene().Destroy(v);
    view_.reset();
    if (rewarded) onRewardedReceivedReward.Raise(unit, Info(unit));
    onRewardedHidden.Raise(unit, Info(unit));
}

}  // namespace tenfold
