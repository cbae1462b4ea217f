/*
 * Builds a still preview of the playing screen out of plain sprites and two lines of text. A root
 * object holds the background, a board and a canvas; board positions are world units derived from
 * ScreenUtil::SAFE_X, while the texts are laid out against a 1080 by 2340 reference.
 * LoadFirstScene registers the builder with the engine's scene and then loads it.
 */
#include "cli/PlayScene.h"

#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "core/ScreenUtil.h"
#include "ui/SetGameSize.h"
#include "ui/UIVersionText.h"

namespace tenfold::cli {

namespace {

// Cell layout of the board: SAFE_X wide, centred a little above the middle of the view.
constexpr int kBoardSize = 10;
// Space between neighbouring cells; cell size plus this gap is the distance from one cell's centre
// to the next.
constexpr float kCellGap = 0.01f;

// The third number of each entry in kPreviewBlocks is an index into this list, so reordering it
// recolours the preview.
constexpr std::array<const char*, 9> kBlockArt = {
    "Img/Block/St_2/Block_Red",    "Img/Block/St_2/Block_Orange", "Img/Block/St_2/Block_Yellow",
    "Img/Block/St_2/Block_Green",  "Img/Block/St_2/Block_Blue",   "Img/Block/St_2/Block_Navy",
    "Img/Block/St_2/Block_Purple", "Img/Block/St_2/Block_Pink",   "Img/Block/St_2/Block_LightGreen"};

// A few filled cells so the preview reads as a game in progress: (x, y, colour).
constexpr std::array<std::array<int, 3>, 14> kPreviewBlocks = {{
    {0, 9, 0}, {1, 9, 0}, {2, 9, 1}, {3, 9, 1}, {4, 9, 1}, {6, 9, 4}, {7, 9, 4},
    {8, 9, 4}, {9, 9, 4}, {0, 8, 2}, {1, 8, 2}, {9, 8, 6}, {9, 7, 6}, {5, 5, 7},
}};

// Creates the object under `parent` and places it relative to that parent. The object is returned
// so that a caller can adjust it further, as the background does with its sorting layer.
eng::GameObject* Sprite(eng::Scene& scene, const std::string& name, const std::string& art, eng::Vec2 size,
                        eng::Vec3 position, int order, eng::GameObject* parent = nullptr) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    auto* sr = go->AddComponent<eng::SpriteRenderer>(art, size);
    sr->sortingOrder = order;
    go->SetLocalPosition(position);
    return go;
}

}  // namespace

void BuildFirstScene(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateObject("Preview");
    root->AddComponent<ScreenUtil>();
    root->AddComponent<SetGameSize>();

    const float w = ScreenUtil::SAFE_X();
    // For a width of 6 a cell is 0.55 and the pitch 0.56, so ten columns span 5.59 and stay inside
    // the width.
    const float cell = w / kBoardSize - 0.05f;
    const float pitch = cell + kCellGap;
    Sprite(scene, "Background", "Img/UI/Background", {7.f, 12.f}, {0.f, 0.f, 10.f}, -10, root)
        ->GetComponent<eng::SpriteRenderer>()
        ->sortingLayer = eng::SortingLayer::Background;

    eng::GameObject* board = scene.CreateObject("Board", root);
    // Slightly larger than the grid: for a width of 6 the panel is 5.66 against 5.59 of cells, a
    // rim of 0.035 on each side.
    const float panel = kBoardSize * cell + kBoardSize * kCellGap + 0.06f;
    // Row 0 lies 5 pitches above 0.1 * w and row 9 lies 4 below it, so the middle of the grid is
    // half a pitch above that line.
    Sprite(scene, "BoardPanel", "Img/UI/Board_Panel", {panel, panel}, {0.f, 0.1f * w + 0.5f * pitch, 0.f}, 0, board);
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            // Subtracting 4.5 centres columns 0 to 9 around zero. The row number is subtracted, so
            // y grows downwards and row 9 is the bottom one.
            const eng::Vec3 at{(static_cast<float>(x) - 4.5f) * pitch, 0.1f * w + (5.f - static_cast<float>(y)) * pitch,
                               -1.f};
            Sprite(scene, std::to_string(x) + "/" + std::to_string(y), "Img/Block/Blk_Empty", {cell, cell}, at, 1, board);
        }
    }
    for (const auto& [x, y, colour] : kPreviewBlocks) {
        // Must stay the same formula as for the empty cells. A block does not replace its cell but
        // is laid over it, with sorting order 2 against 1.
        const eng::Vec3 at{(static_cast<float>(x) - 4.5f) * pitch, 0.1f * w + (5.f - static_cast<float>(y)) * pitch,
                           -2.f};
        Sprite(scene, "Block", kBlockArt[static_cast<size_t>(colour)], {cell, cell}, at, 2, board);
    }

    // Overlay: title at the top, version at the bottom.
    eng::GameObject* canvasObject = scene.CreateObject("Canvas", root);
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {1080.f, 2340.f};
    canvas->matchWidthOrHeight = 0.f;
    eng::RequireRectTransform(*canvasObject);

    eng::GameObject* title = scene.CreateObject("Title", canvasObject);
    auto& titleRect = eng::RequireRectTransform(*title);
    // Anchored along the whole top edge: 80 units narrower than the canvas, 160 high, with its top
    // 180 below the edge.
    titleRect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    titleRect.pivot = {0.5f, 1.f};
    titleRect.anchoredPosition = {0.f, -180.f};
    titleRect.sizeDelta = {-80.f, 160.f};
    auto* titleText = title->AddComponent<eng::UIText>("Tenfold");
    titleText->font = "Font/Default";
    titleText->fontSize = 120.f;
    titleText->bold = true;
    titleText->outline = true;
    titleText->outlineColor = {0.07f, 0.08f, 0.23f, 1.f};
    titleText->outlineWidth = 4.f;

    eng::GameObject* version = scene.CreateObject("Version", canvasObject);
    auto& versionRect = eng::RequireRectTransform(*version);
    // The mirror case of the title: anchored along the bottom edge, with its lower side 40 above
    // it.
    versionRect.SetAnchors({0.f, 0.f}, {1.f, 0.f});
    versionRect.pivot = {0.5f, 0.f};
    versionRect.anchoredPosition = {0.f, 40.f};
    versionRect.sizeDelta = {-80.f, 60.f};
    auto* versionText = version->AddComponent<eng::UIText>();
    versionText->fontSize = 40.f;
    versionText->color = {1.f, 1.f, 1.f, 0.6f};
    version->AddComponent<UIVersionText>();
}

void LoadFirstScene(eng::Engine& engine) {
    // The builder has to be set before LoadSceneNow, which would otherwise load without it.
    engine.scene().SetBuilder([](eng::Scene& scene) { BuildFirstScene(scene); });
    engine.scene().LoadSceneNow();
}

}  // namespace tenfold::cli
