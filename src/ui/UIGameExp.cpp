/*
 * Shows the player's level and experience as a bar, with markers for the item boxes waiting along
 * it, and plays the flight of a collected feature from its marker to a board cell. Init fetches
 * the session's item provider and UpdateUI redraws everything: it measures the bar, places the
 * markers by that width, then sizes the fill. ShowFeatureFlight depends on UpdateMarkers having
 * noted which marker stands for which feature. The bar only displays; what is laid out and handed
 * out is read from the provider.
 */
#include "ui/UIGameExp.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/BlockAni.h"
#include "board/Board.h"
#include "board/BoardCell.h"
#include "content/GameResLoader.h"
#include "content/SoundManager.h"
#include "data/User.h"
#include "engine/Animator.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "features/BlockSearch.h"
#include "features/BlockSpecialFeature.h"
#include "features/GameItemProvide.h"
#include "game/GameManager.h"
#include "ui/UIGameScreen.h"
#include "ui/UIKit.h"

namespace tenfold {

namespace {

constexpr float EXP_TOP = -236.f;
constexpr eng::Vec2 EXP_SIZE{1040.f, UIGameExp::EXP_HEIGHT};
constexpr eng::Vec2 BAR_POS{50.f, 0.f};
constexpr eng::Vec2 BAR_SIZE{860.f, 50.f};
constexpr float FILL_HEIGHT = 36.f;
constexpr float MARKER_SIZE = 100.f;
constexpr float FLIGHT_SIZE = 130.f;
constexpr const char* COLLECT_BOX = "CollectBox";

// Accepts a null object, or one without a rectangle, and then does nothing.
void SetAnchoredX(eng::GameObject* object, float x) {
    if (auto* rect = object ? object->GetComponent<eng::RectTransform>() : nullptr) rect->anchoredPosition.x = x;
}

// The flying feature icon: a box whose first child holds two images (a glow behind the
// animal and the animal itself).
eng::GameObject* BuildCollectBox(eng::GameObject* parent) {
    eng::GameObject* box = UIKit::Node(parent, COLLECT_BOX, {}, {FLIGHT_SIZE, FLIGHT_SIZE});
    eng::GameObject* body = UIKit::Node(box, "Body", {}, {FLIGHT_SIZE, FLIGHT_SIZE});
    UIKit::Image(body, "Glow", "", {}, {FLIGHT_SIZE * 1.3f, FLIGHT_SIZE * 1.3f})->color = {1.f, 1.f, 1.f, 0.45f};
    UIKit::Image(body, "Animal", "", {}, {FLIGHT_SIZE, FLIGHT_SIZE});
    box->AddComponent<eng::Animator>();
    return box;
}

}  // namespace

UIGameExp* UIGameExp::Build(eng::GameObject* canvas) {
    eng::GameObject* root = UIKit::Node(canvas, "ExpBar", {0.f, EXP_TOP}, EXP_SIZE);
    auto* rect = root->GetComponent<eng::RectTransform>();
    // Anchors and pivot are all at the top centre, so EXP_TOP measures from the canvas's top edge
    // to the bar's own top edge, whatever the height of the screen.
    rect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rect->pivot = {0.5f, 1.f};
    auto* exp = root->AddComponent<UIGameExp>();

    eng::UIText* level = UIKit::Text(root, "Level", "Lv.1", {-EXP_SIZE.x * 0.5f + 85.f, 0.f}, {150.f, 70.f},
                                     UIKit::LABEL_SIZE, UIKit::TEXT_TITLE);
    level->bold = true;
    level->outline = true;
    level->outlineColor = UIKit::OUTLINE;
    exp->txtLevel = level;

    eng::UIImage* bar = UIKit::Image(root, "Bar", "Img/UI/Bar_Back", BAR_POS, BAR_SIZE);
    bar->preserveAspect = false;
    exp->imgProgressBar = bar;
    // Starts with no width; UpdateUI gives it its width and position once there is a user.
    eng::UIImage* fill = UIKit::Image(bar->gameObject(), "Fill", "Img/UI/Bar_Fill", {}, {0.f, FILL_HEIGHT});
    fill->preserveAspect = false;
    exp->imgProgressFill = fill;
    for (int i = 0; i < MARKER_COUNT; ++i) {
        exp->imgItems[static_cast<size_t>(i)] =
            UIKit::Image(bar->gameObject(), "Marker" + std::to_string(i), "", {0.f, 6.f}, {MARKER_SIZE, MARKER_SIZE});
    }
    // The order matters: UpdateMarkers picks the picture by the numeric value of the box kind.
    exp->spBox = {"Img/UI/ItemBox_1", "Img/UI/ItemBox_2", "Img/UI/ItemBox_3"};
    exp->collectBox = BuildCollectBox(bar->gameObject());
    return exp;
}

void UIGameExp::Awake() {
    // A world point for box flights to start from (the markers live on the screen canvas).
    eng::GameObject* point = gameObject()->scene().CreateObject("ExpMarkerPoint", gameObject()->parent()
                                                                                   ? gameObject()->parent()->parent()
                                                                                   : nullptr);
    worldMarker_ = point;
}

void UIGameExp::Start() {
    // Everything starts hidden; UpdateMarkers turns on the markers that are in use. The user has
    // to be fetched before the level-up subscription below, which is skipped without one.
    if (eng::GameObject* box = collectBox.get()) box->SetActive(false);
    for (auto& marker : imgItems) {
        if (eng::UIImage* image = marker.get()) image->gameObject()->SetActive(false);
    }
    TakeUser();
    if (user) Listen(user->onLevelUp, [this](int32_t) { UpdateUI(); });
}

void UIGameExp::TakeUser() {
    // Keeps the first user found and tries again on later calls while there is none.
    if (!user) user = UIGameScreen::CurrentUser();
}

void UIGameExp::Init() {
    if (GameManager* session = UIGameScreen::Session()) {
        // A session without a provider leaves the earlier one in place.
        if (GameItemProvide* provider = session->itemProvide()) itemProvide = provider;
    }
    UpdateUI();
}

eng::UIImage* UIGameExp::Marker(int index) const {
    if (index < 0 || index >= MARKER_COUNT) return nullptr;
    return imgItems[static_cast<size_t>(index)].get();
}

void UIGameExp::UpdateMarkers() {
    // Without a provider or a user the markers stay just as they were; they are not cleared.
    if (!itemProvide || !user) return;
    // The set the session has laid out for the level (it lays out and hands out; the bar shows).
    itemProvideData = itemProvide->createdData.items;
    const int count = static_cast<int>(itemProvideData.size());
    // Marker i shows item i of the set. Items beyond MARKER_COUNT get no marker, and the loop at
    // the end hides markers beyond the set.
    for (int i = 0; i < count && i < MARKER_COUNT; ++i) {
        const Item& item = itemProvideData[static_cast<size_t>(i)];
        eng::UIImage* image = Marker(i);
        if (!image) continue;
        const bool feature = item.type == ItemBoxKind::CollectFeature || item.type == ItemBoxKind::CollectFeature1;
        // Noted before the check for provided items on purpose: a feature that has been handed out
        // loses its marker, yet its flight still needs the place the marker had.
        if (item.type == ItemBoxKind::CollectFeature) {
            collectItemImg = image;
            feature1 = item.collectFeatureType;
        } else if (item.type == ItemBoxKind::CollectFeature1) {
            collectItemImg1 = image;
            feature2 = item.collectFeatureType;
        }
        if (itemProvide->IsProvided(item.type)) {
            image->gameObject()->SetActive(false);
            continue;
        }
        image->gameObject()->SetActive(true);
        // Positions run from 0 to 1 along the bar, while the anchored x counts from its centre.
        // With a width of 800, a position of 0.75 lands at 200 and 0.5 lands at 0.
        SetAnchoredX(image->gameObject(), progressBarWidth * (item.pos - 0.5f));
        if (feature) {
            image->sprite = item.collectFeatureType == CollectFeatureType::None
                                ? "Img/UI/ItemBox_Animal"
                                : GameResLoader::CollectAnimalPath(true, static_cast<int>(item.collectFeatureType));
        } else {
            // The kind is the index here, which holds because both feature kinds have been taken
            // by the branch above.
            image->sprite = spBox[static_cast<size_t>(item.type)];
        }
    }
    for (int i = std::max(count, 0); i < MARKER_COUNT; ++i) {
        if (eng::UIImage* image = Marker(i)) image->gameObject()->SetActive(false);
    }
}

void UIGameExp::UpdateUI() {
    TakeUser();
    eng::UIImage* bar = imgProgressBar.get();
    // Zero means not measured yet, so the width is taken once and kept. It has to be known before
    // UpdateMarkers, or all markers would be placed at the centre.
    if (progressBarWidth == 0.f && bar) {
        progressBarWidth = BAR_WIDTH_SHARE * bar->rectTransform()->size().x;
    }
    UpdateMarkers();
    if (!user) return;

    const int32_t maxExp = user->GetMaxExp();
    // 30 of 120 gives 0.25. A maximum of zero gives an empty bar instead of a division by zero.
    const float progress = maxExp > 0 ? static_cast<float>(user->exp()) / static_cast<float>(maxExp) : 0.f;
    if (eng::UIImage* fill = imgProgressFill.get()) {
        auto* rect = fill->rectTransform();
        const float width = progress * progressBarWidth;
        rect->sizeDelta.x = width;
        // The fill is placed by its centre, so it is shifted left by half of the missing width to
        // keep its left end fixed. With 200 of 800 filled, x is -300: the fill spans -400 to -200,
        // and -400 is the left end of the full bar.
        rect->anchoredPosition.x = (width - progressBarWidth) * 0.5f;
    }
    if (eng::UIText* level = txtLevel.get()) level->text = "Lv." + std::to_string(user->level());
}

eng::GameObject* UIGameExp::GetItemObjTransfrom(ItemBoxKind itemType) {
    // The kind's value serves as the marker index, so this relies on the set listing its items in
    // that order. An index out of range gives null.
    eng::UIImage* marker = Marker(static_cast<int>(itemType));
    eng::GameObject* point = worldMarker_.get();
    if (!marker || !point) return nullptr;
    // One point serves every call and is moved each time, so a caller that keeps the object sees
    // it jump when another marker is asked for.
    point->SetPosition(UIGameScreen::AnchoredToWorld(engine(), *marker->rectTransform()));
    return point;
}

void UIGameExp::AddFlightClips(eng::GameObject& box) {
    auto* animator = box.GetComponent<eng::Animator>();
    if (!animator) return;
    eng::Ref<eng::GameObject> ref(&box);
    // Rises out of its box with a wobble and a turning glow...
    animator->AddClip({ANI_TRIGGING, TRIGGING_TIME, false,
                       [ref](float t) {
                           eng::GameObject* object = ref.get();
                           if (!object) return;
                           // The growth is complete at t = 0.4, since 0.4 * 2.5 is 1. The scale
                           // then stays around 1.4 and wobbles by at most 0.06.
                           const float grow = eng::Evaluate(eng::Ease::OutBack, std::min(t * 2.5f, 1.f));
                           object->SetLocalScale(1.f + 0.4f * grow + 0.06f * std::sin(t * 18.f));
                           if (eng::GameObject* glow = object->Find("Glow")) glow->SetLocalRotation(t * 240.f);
                       },
                       {}});
    // ...and shrinks onto its block as it lands.
    animator->AddClip({ANI_PUTTING, PUTTING_TIME, false,
                       [ref](float t) {
                           // Begins at 1.4, about where the rising clip ends, so the change of
                           // clips is hardly seen, and goes down to 0.6 at t = 1.
                           if (eng::GameObject* object = ref.get()) object->SetLocalScale(1.4f - 0.8f * t);
                       },
                       {}});
}

void UIGameExp::ShowFeatureFlight(CollectFeatureType featureType, BoardCell* target) {
    // The marker noted for this feature comes first, then whichever feature marker exists. With
    // neither, the copy starts at the centre of the bar.
    eng::UIImage* from = featureType == feature1 ? collectItemImg.get() : collectItemImg1.get();
    if (!from) from = collectItemImg.get() ? collectItemImg.get() : collectItemImg1.get();
    eng::GameObject* parent = from ? from->gameObject()->parent() : (imgProgressBar ? imgProgressBar->gameObject() : nullptr);
    // Nothing to fly from or to: no flight is shown (the feature lands all the same).
    if (!parent || !target) return;
    const std::string icon = GameResLoader::CollectAnimalPath(true, static_cast<int>(featureType));
    // Each flight gets a box of its own, so flights can overlap. It shares the marker's parent,
    // which is why the marker's anchored position can be copied over unchanged.
    eng::GameObject* copy = BuildCollectBox(parent);
    AddFlightClips(*copy);
    copy->SetActive(true);
    copy->SetLocalScale(1.f);
    auto* copyRect = copy->GetComponent<eng::RectTransform>();
    if (from) copyRect->anchoredPosition = from->rectTransform()->anchoredPosition;
    if (eng::GameObject* body = copy->children().empty() ? nullptr : copy->children().front().get()) {
        // The glow and the animal get the same picture; the glow is larger and half transparent,
        // so it shows as a halo.
        for (const auto& image : body->children()) {
            if (auto* ui = image->GetComponent<eng::UIImage>()) ui->sprite = icon;
        }
    }

    // The steps run over several frames, in which the copy or the cell may be destroyed. Each step
    // therefore asks its Ref again.
    eng::Ref<eng::GameObject> copyRef(copy);
    eng::Ref<BoardCell> cellRef(target);
    // Shared between the steps: the first one writes the landing place and the one after the wait
    // reads it. The place is taken once, so the flight does not follow a cell that moves later.
    auto targetPos = std::make_shared<eng::Vec2>();
    auto* parentRect = parent->GetComponent<eng::RectTransform>();
    eng::Sequence(this)
        .Then([this, copyRef, cellRef, targetPos, parentRect] {
            if (SoundManager* sound = SoundManager::instance()) sound->CollectSE(0);
            if (BoardCell* cell = cellRef.get(); cell && parentRect) {
                *targetPos = UIGameScreen::WorldToAnchored(engine(), *parentRect, cell->gameObject()->position());
            }
            if (eng::GameObject* box = copyRef.get()) box->GetComponent<eng::Animator>()->Play(ANI_TRIGGING);
        })
        .Wait(TRIGGING_TIME)
        .Then([copyRef, targetPos] {
            eng::GameObject* box = copyRef.get();
            if (!box) return;
            auto* rect = box->GetComponent<eng::RectTransform>();
            const eng::Vec2 start = rect->anchoredPosition;
            const eng::Vec2 end = *targetPos;
            // The tween runs a plain fraction from 0 to 1, and the setter blends the two positions
            // with it. It takes as long as the shrinking clip, so the copy arrives at its smallest
            // size.
            eng::tween::To<float>(
                box, [] { return 0.f; },
                [copyRef, start, end](float k) {
                    if (eng::GameObject* b = copyRef.get())
                        b->GetComponent<eng::RectTransform>()->anchoredPosition = start + (end - start) * k;
                },
                1.f, PUTTING_TIME)
                ->SetEase(eng::Ease::OutQuad);
            box->GetComponent<eng::Animator>()->Play(ANI_PUTTING);
        })
        .Wait(PUTTING_TIME)
        .Then([this, copyRef, cellRef] {
            // It reaches its block as the session lands the feature there.
            if (SoundManager* sound = SoundManager::instance()) sound->CollectSE(1);
            BoardCell* cell = cellRef.get();
            auto destroyCopy = [copyRef] {
                if (eng::GameObject* box = copyRef.get()) box->scene().Destroy(box);
            };
            GameManager* session = UIGameScreen::Session();
            // The search belongs to the board's special feature and is not made for this flight,
            // so every setting used here is written again before Search starts it.
            BlockSearch* search = session && session->board ? session->board->GetSpecialFeature()->search() : nullptr;
            if (search && cell) {
                search->pos = cell->gameObject()->position();
                search->startRadius = 0.f;
                search->radius = SEARCH_RADIUS;
                search->duration = SEARCH_TIME;
                search->onSearch = [](eng::GameObject* object, float) {
                    // The search may report objects that are no cells, or cells without a block;
                    // only blocks shake.
                    auto* reached = object ? object->GetComponent<BoardCell>() : nullptr;
                    if (reached && reached->blockAni()) reached->blockAni()->Shake();
                };
                // The copy stays on its block until the ripple is over. Without a search or a cell
                // it is removed at once, so either way it does not stay behind on the bar.
                search->onComplete = destroyCopy;
                search->Search();
            } else {
                destroyCopy();
            }
        })
        .Start(engine());
}

}  // namespace tenfold
