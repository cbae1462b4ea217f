/*
 * Builds and runs the collection screen: a scrolling two-column grid under a fixed header, with a
 * dim layer behind an open info bubble. Build creates the object tree in code and hands the view
 * its scroll rect, cell container and dim layer. Init gathers the cells from that container and
 * numbers them from 1; once they are gathered, later calls initialise the same cells again and
 * reset the scroll position.
 */
#include "ui/UICollect.h"

#include "core/GameTypes.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/IButtonBadge.h"
#include "ui/UICollectButtonBadge.h"
#include "ui/UICollectCell.h"
#include "ui/UIKit.h"
#include "ui/UIUtil.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

namespace {

constexpr float HEADER_HEIGHT = 300.f;
constexpr float CELL_STEP_X = 510.f;
constexpr float CELL_STEP_Y = 570.f;
constexpr float LIST_PADDING = 40.f;
constexpr int COLUMNS = 2;
// The dim layer lies above the list and below an open bubble.
constexpr int DIM_SORTING_ORDER = 50;

}  // namespace

UICollect* UICollect::Build(eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* root = UIKit::ViewRoot(scene, parent, OBJECT_NAME);
    auto* view = root->AddComponent<UICollect>();
    view->tweenType = TweenType::Modal;
    UIKit::Background(root)->sprite = UIKit::LOBBY_BACKGROUND;

    // The list fills the screen below the header.
    eng::GameObject* viewport = UIKit::StretchNode(root, "List");
    auto* viewRect = viewport->GetComponent<eng::RectTransform>();
    viewRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // With stretched anchors sizeDelta is relative to the parent: the list is 300 units shorter
    // than the screen, and the shift down by 150 puts the whole gap at the top.
    viewRect->sizeDelta = {0.f, -HEADER_HEIGHT};
    viewRect->anchoredPosition = {0.f, -HEADER_HEIGHT * 0.5f};
    auto* hit = viewport->AddComponent<eng::UIImage>();
    hit->color = eng::Color{1.f, 1.f, 1.f, 0.f};  // catches drags between the cards
    viewport->AddComponent<eng::RectMask2D>();  // cards scrolled under the header are cut off
    auto* scroll = viewport->AddComponent<eng::ScrollRect>();
    view->scrollRect = scroll;

    // Rounds up so that an odd count still gets a row for its last cell: 7 features would need (7
    // + 1) / 2 = 4 rows.
    const int rows = (COLLECT_FEATURE_COUNT + COLUMNS - 1) / COLUMNS;
    const float height = CELL_STEP_Y * static_cast<float>(rows) + LIST_PADDING + UIKit::AD_STRIP_ROOM;
    eng::GameObject* content = UIKit::Node(viewport, "Cells", {0.f, -height * 0.5f}, {CELL_STEP_X * COLUMNS, height});
    auto* contentRect = content->GetComponent<eng::RectTransform>();
    // Anchored to the viewport's top edge, so the offset of minus half the height brings the
    // content's top level with it.
    contentRect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    scroll->content = contentRect;
    view->cellContainer = content;
    for (int i = 0; i < COLLECT_FEATURE_COUNT; ++i) {
        const int column = i % COLUMNS;
        const int row = i / COLUMNS;
        // Measured from the content's centre: the columns land at x = -255 and 255, a formula that
        // centres the grid only for two columns. Row 0 sits 20 + 285 = 305 units below the top
        // edge, and each further row 570 lower.
        const eng::Vec2 position{(static_cast<float>(column) - 0.5f) * CELL_STEP_X,
                                 height * 0.5f - LIST_PADDING * 0.5f - CELL_STEP_Y * (static_cast<float>(row) + 0.5f)};
        // Creation order matters, because Init numbers the cells by their order in the container.
        UICollectCell::Build(content, "Cell" + std::to_string(i + 1), position);
    }

    // The header stays over the list.
    eng::GameObject* header = UIKit::Node(root, "Header", {0.f, -HEADER_HEIGHT * 0.5f}, {0.f, HEADER_HEIGHT});
    auto* headerRect = header->GetComponent<eng::RectTransform>();
    headerRect->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    headerRect->sizeDelta = {0.f, HEADER_HEIGHT};
    auto* headerBack = header->AddComponent<eng::UIImage>("Img/UI/Header_Band");
    headerBack->raycastTarget = true;
    UIKit::Title(header, "collect_title", {0.f, -20.f});
    eng::Button* close = UIKit::CloseButton(header, CLOSE_BUTTON, [view] {
        UIKit::Click();
        view->Close();
    });
    close->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition = {-110.f, -150.f};
    eng::FocusScope& scope = view->focusScope();
    scope.cancelButton = close->gameObject();

    // Behind an open info bubble: a tap anywhere closes it.
    eng::GameObject* dim = UIKit::StretchNode(root, DIM_BUTTON);
    auto* dimCanvas = dim->AddComponent<eng::Canvas>();
    dimCanvas->overrideSorting = true;
    dimCanvas->sortingOrder = DIM_SORTING_ORDER;
    auto* dimImage = dim->AddComponent<eng::UIImage>();
    dimImage->color = eng::Color{0.f, 0.f, 0.f, 0.5f};
    dim->AddComponent<eng::Button>()->onClick.Subscribe([view] { view->HideBubbleMsg(); });
    dim->SetActive(false);
    view->uiDim = dim;
    // An open bubble covers the close button: Escape closes the bubble, as a tap beside it does.
    scope.onCancel = [view] {
        eng::GameObject* bubbleDim = view->uiDim.get();
        if (!bubbleDim || !bubbleDim->activeInHierarchy()) return false;
        view->HideBubbleMsg();
        return true;
    };
    return view;
}

void UICollect::Register() {
    ViewRegistry::Register(VIEW_NAME, [](eng::Scene& scene, eng::GameObject* parent) -> ViewController* {
        return Build(scene, parent);
    });
    IButtonBadge::RegisterFactory(IButtonBadge::COLLECT, [](eng::GameObject& badge) -> IButtonBadge* {
        return badge.AddComponent<UICollectButtonBadge>();
    });
}

void UICollect::Awake() {
    if (eng::GameObject* dim = uiDim.get()) dim->SetActive(false);
}

void UICollect::Init() {
    eng::GameObject* container = cellContainer.get();
    // As long as no cell has been found, each call scans the container again.
    if (cells.empty() && container) {
        for (size_t i = 0; i < container->childCount(); ++i) {
            auto* cell = container->GetChild(i)->GetComponent<UICollectCell>();
            // Skipped children take no number: the feature type comes from cells.size() after the
            // add, so the types run from 1 without gaps.
            if (!cell) continue;
            cells.emplace_back(cell);
            cell->dim = uiDim;
            cell->Init(static_cast<int>(cells.size()));
        }
        return;
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        if (UICollectCell* cell = cells[i].get()) cell->Init(static_cast<int>(i + 1));
    }
    if (eng::ScrollRect* scroll = scrollRect.get()) UIUtil::ResetScrollPos(*scroll);
}

// Asks every live cell to close its bubble, as the view does not record which one is open.
void UICollect::HideBubbleMsg() {
    for (auto& ref : cells) {
        if (UICollectCell* cell = ref.get()) cell->HideBubbleMsg();
    }
    if (eng::GameObject* dim = uiDim.get()) dim->SetActive(false);
}

UICollectCell* UICollect::Cell(int featureType) const {
    // Types count from 1, so type 1 is cells[0]. Anything outside 1 to cells.size() gives null,
    // which covers every type until Init has filled the list.
    if (featureType < 1 || static_cast<size_t>(featureType) > cells.size()) return nullptr;
    return cells[static_cast<size_t>(featureType - 1)].get();
}

}  // namespace tenfold
