/*
 * Builds the object tree of one game in code, with the GameManager on its root. Register ties
 * Build to PATH next to the effect templates the game uses. Build makes the board, tray, input,
 * banners and cursor first, then adds the session component and hands it pointers to them. The
 * screen builder, a single function shared by the whole program, runs last, so it has to be set
 * before Build for that game to get its screen.
 */
#include "game/InGameTemplate.h"

#include <array>

#include "board/Board.h"
#include "content/UILocalizeFont.h"
#include "engine/Animator.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "features/BlockSpecialFeature.h"
#include "game/EffectTemplates.h"
#include "game/GameManager.h"
#include "game/GameReactionEffect.h"
#include "game/GoalReactionEffect.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"

namespace tenfold {

namespace {

eng::ParticleBurst* AddBannerBurst(eng::GameObject* go, int count, const char* sprite, eng::Color color) {
    auto* burst = go->AddComponent<eng::ParticleBurst>();
    burst->count = count;
    burst->speedMin = 1.f;
    burst->speedMax = 3.5f;
    burst->radius = 0.4f;
    burst->startSizeMin = 0.1f;
    burst->startSizeMax = 0.25f;
    burst->lifetimeMin = 0.6f;
    burst->lifetimeMax = 1.2f;
    burst->startColor = color;
    burst->sprite = sprite;
    burst->sortingLayer = eng::SortingLayer::Overlay;
    // The burst waits to be played and its object outlives it, because the same banner is shown
    // again and again: GoalReactionEffect::Restart clears and replays these bursts.
    burst->playOnStart = false;
    burst->destroyWhenDone = false;
    return burst;
}

// The banners' words in the title style of the screens: bold cream letters with a brown outline.
constexpr eng::Color BANNER_WORD{0.99f, 0.93f, 0.78f, 1.f};
constexpr eng::Color BANNER_WORD_OUTLINE{0.33f, 0.20f, 0.10f, 1.f};
// The ribbons' art leaves the middle 62 % of their width between the two stars, and the
// middle of their height, for the word; a longer word shrinks to that width.
constexpr float BANNER_WORD_WIDTH = 0.62f;
constexpr float BANNER_WORD_HEIGHT = 0.55f;
constexpr float BANNER_WORD_RISE = 0.025f;  // the ribbon sits a little above the art's middle

// The word over a banner of `bannerSize` world units: a world-space canvas of its own, drawn
// at `sortingOrder` (just above the banner's art), that scales and moves with it.
eng::UIText* AddBannerWord(eng::Scene& scene, eng::GameObject* banner, eng::Vec2 bannerSize, int sortingOrder) {
    eng::GameObject* go = scene.CreateObject("Word", banner);
    auto* canvas = go->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::WorldSpace;
    canvas->sortingLayer = eng::SortingLayer::Overlay;
    canvas->sortingOrder = sortingOrder;
    // The line banner of 3.6 by 1.2 gives a box of about 2.23 by 0.66, hence letters of about 0.53
    // and an outline of about 0.04. All of it follows from the banner size, so a resized banner
    // needs no change here.
    const eng::Vec2 box{bannerSize.x * BANNER_WORD_WIDTH, bannerSize.y * BANNER_WORD_HEIGHT};
    eng::RequireRectTransform(*go).SetSize(box);
    go->SetLocalPosition({0.f, bannerSize.y * BANNER_WORD_RISE, 0.f});
    auto* word = go->AddComponent<eng::UIText>();
    word->fontSize = box.y * 0.8f;
    word->bold = true;
    word->color = BANNER_WORD;
    word->outline = true;
    word->outlineColor = BANNER_WORD_OUTLINE;
    word->outlineWidth = box.y * 0.06f;  // world units, like the size
    // The word is decoration and must not catch pointer hits meant for what lies under it.
    word->raycastTarget = false;
    go->AddComponent<UILocalizeFont>();
    return word;
}

// Nests the line banner and the goal banner under one root and returns the component that holds
// both. The objects are wired by pointer, so renaming or moving a child here does not break the
// links set at the end.
GameReactionEffect* BuildReactionEffect(eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* root = scene.CreateObject("ReactionEffect", parent);
    root->SetLocalPosition({0.f, 0.6f, -5.f});

    eng::GameObject* lineClear = scene.CreateObject("LineClear", root);
    eng::GameObject* picture = scene.CreateObject("Banner", lineClear);
    constexpr eng::Vec2 lineBannerSize{3.6f, 1.2f};
    auto* banner = picture->AddComponent<eng::SpriteRenderer>("Img/UI/Banner_Lines_2", lineBannerSize);
    banner->sortingLayer = eng::SortingLayer::Overlay;
    // Orders on the Overlay layer are 1 for this word, 2 for the goal art, and 3 for the goal word
    // and the animal. Raising this one to 2 or more would let the line word compete with the goal
    // banner covering it.
    eng::UIText* lineWord = AddBannerWord(scene, picture, lineBannerSize, 1);
    eng::GameObject* lineEff = scene.CreateObject("LineClearEff", root);
    AddBannerBurst(lineEff, 24, "Img/Effect/Particle_Star", {1.f, 0.9f, 0.4f, 1.f});

    eng::GameObject* goal = scene.CreateObject("GoalReaction", root);
    constexpr eng::Vec2 goalBannerSize{3.8f, 1.4f};
    eng::GameObject* goalBanner = scene.CreateObject("Banner", goal);
    auto* goalSprite = goalBanner->AddComponent<eng::SpriteRenderer>("Img/UI/Banner_Best", goalBannerSize);
    // A goal banner shown with a line banner (a best score made by a multi-line clear) covers it.
    goalSprite->sortingLayer = eng::SortingLayer::Overlay;
    goalSprite->sortingOrder = 2;
    eng::UIText* goalWord = AddBannerWord(scene, goalBanner, goalBannerSize, 3);
    eng::GameObject* animal = scene.CreateObject("Animal", goal);
    animal->SetLocalPosition({0.f, 1.1f, 0.f});
    // The picture is chosen later by GoalReactionEffect::SetNewAnimal, and SetReactionType hides
    // this object for the other two kinds.
    auto* animalSprite = animal->AddComponent<eng::SpriteRenderer>("", eng::Vec2{1.2f, 1.2f});
    animalSprite->sortingLayer = eng::SortingLayer::Overlay;
    animalSprite->sortingOrder = 3;
    eng::GameObject* eff0 = scene.CreateObject("Eff0", goal);
    AddBannerBurst(eff0, 20, "Img/Effect/Particle_Star", eng::Color::White());
    eng::GameObject* eff1 = scene.CreateObject("Eff1", goal);
    // The starting colour is that of a best score; SetReactionType replaces it at each showing.
    AddBannerBurst(eff1, 30, "Img/Effect/Particle_Circle", GoalReactionEffect::effColors[0]);

    auto* goalAnimator = goal->AddComponent<eng::Animator>();
    // The clip scales the whole goal object, not just its Banner child, so the word, the animal
    // and the burst objects pop together with the art.
    GoalReactionEffect::AddClip(*goalAnimator, *goal);
    auto* goalReaction = goal->AddComponent<GoalReactionEffect>();
    goalReaction->animator = goalAnimator;
    goalReaction->spRender = goalSprite;
    goalReaction->word = goalWord;
    goalReaction->sprAnimal = animalSprite;
    // The order matters: SetReactionType recolours index 1, so swapping the two would tint the
    // stars and leave the circles as built.
    goalReaction->eff = {eff0, eff1};

    auto* reaction = root->AddComponent<GameReactionEffect>();
    reaction->lineClearSprite = banner;
    reaction->lineClearWord = lineWord;
    reaction->goLineClear = lineClear;
    reaction->lineClearEff = lineEff;
    reaction->goalReaction = goalReaction;
    reaction->orgScale = picture->localScale();
    // Hidden until a reaction shows them.
    lineClear->SetActive(false);
    lineEff->SetActive(false);
    goal->SetActive(false);
    return reaction;
}

void AddSessionClips(eng::Animator& animator, eng::GameObject* board, eng::GameObject* tray) {
    eng::Ref<eng::GameObject> boardRef(board);
    eng::Ref<eng::GameObject> trayRef(tray);
    eng::AnimatorClip init;
    init.name = GameManager::STATE_INIT;
    init.duration = 0.01f;
    // The init clip is a pose more than a movement. It sets the board to 0.85, the very scale at
    // which the entrance begins, so there is no jump when one follows the other.
    init.sample = [boardRef](float) {
        if (boardRef) boardRef->SetLocalScale(0.85f);
    };
    animator.AddClip(std::move(init));

    eng::AnimatorClip entrance;
    entrance.name = GameManager::STATE_ENTRANCE;
    entrance.duration = InGameTemplate::ENTRANCE_TIME;
    entrance.sample = [boardRef, trayRef](float t) {
        // OutBack runs from 0 to 1 but goes past 1 on the way. At s = 0.5 the board is at 0.925
        // and the tray 0.75 below its place; at s = 1.1 the board is at 1.015 and the tray 0.15
        // above it. Both settle at scale 1 and y 0.
        const float s = eng::Evaluate(eng::Ease::OutBack, t);
        if (boardRef) boardRef->SetLocalScale(0.85f + 0.15f * s);
        if (trayRef) trayRef->SetLocalPosition({0.f, -1.5f * (1.f - s), 0.f});
    };
    // Raised at the clip's end, when board and tray have reached their resting places.
    entrance.events.push_back({1.f, GameManager::ENTRANCE_END_EVENT});
    animator.AddClip(std::move(entrance));
}

}  // namespace

// The function is created on first use, so setting it does not depend on the order in which static
// objects of different source files are initialised. It is returned by reference because
// SetScreenBuilder assigns through it.
std::function<void(GameManager&)>& InGameTemplate::screenBuilder() {
    static std::function<void(GameManager&)> builder;
    return builder;
}

// Replaces the builder set before. An empty function turns the screen off for games built from
// then on; those already built keep theirs.
void InGameTemplate::SetScreenBuilder(std::function<void(GameManager&)> builder) { screenBuilder() = std::move(builder); }

void InGameTemplate::Register(eng::Engine& engine) {
    EffectTemplates::Register(engine);
    Board::RegisterEffectTemplate(engine);
    eng::Resources& res = engine.resources();
    // A template already registered under PATH stays in place, so calling this again does not
    // replace it.
    if (!res.HasTemplate(PATH)) res.RegisterTemplate(PATH, Build);
}

eng::GameObject* InGameTemplate::Build(eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* root = scene.CreateObject("InGame", parent);

    eng::GameObject* boardObject = scene.CreateObject("Board", root);
    // The board takes this child as its background and scales it by the playing-area width.
    scene.CreateObject("BoardBG", boardObject)
        ->AddComponent<eng::SpriteRenderer>(BACKDROP, eng::Vec2{BACKDROP_WIDTH, BACKDROP_HEIGHT});
    // Added after its BoardBG child, so the background is there whenever the board looks for it.
    auto* board = boardObject->AddComponent<Board>();
    BlockSpecialFeature::AttachTo(*board);

    // The dock, the generator and the spare slot hang under this object, so the entrance slides
    // them as one. Its own position is overwritten by that clip and ends at the origin; offsets
    // belong on the children.
    eng::GameObject* tray = scene.CreateObject("Tray", root);
    eng::GameObject* dock = scene.CreateObject("Dock", tray);
    dock->SetLocalPosition({0.f, DOCK_Y, 0.f});
    // Behind the spare slot's look, which is drawn at -5.
    dock->AddComponent<eng::SpriteRenderer>(DOCK, eng::Vec2{DOCK_WIDTH, DOCK_HEIGHT})->sortingOrder = -15;
    eng::GameObject* genObject = scene.CreateObject("BlockGenerator", tray);
    auto* generator = genObject->AddComponent<BlockGenerator>();
    for (int i = 0; i < BlockGenerator::TRAY_SIZE; ++i) {
        // Subtracting 1 centres a row of three: slot 0 lies one spacing to the left, slot 1 at x 0
        // and slot 2 one spacing to the right. Another TRAY_SIZE would need another offset.
        generator->blockPlaceholder[static_cast<size_t>(i)] = {TRAY_SPACING * static_cast<float>(i - 1), TRAY_Y, 0.f};
    }

    eng::GameObject* spareObject = scene.CreateObject("Spare", tray);
    spareObject->SetLocalPosition({SPARE_X, SPARE_Y, 0.f});
    auto* spareLook = spareObject->AddComponent<eng::SpriteRenderer>("Img/Block/Blk_Empty", eng::Vec2{SPARE_LOOK, SPARE_LOOK});
    spareLook->sortingOrder = -5;
    auto* spare = spareObject->AddComponent<BlockSetSpareController>();

    auto* input = scene.CreateObject("GameInput", root)->AddComponent<GameInput>();
    GameReactionEffect* reaction = BuildReactionEffect(scene, root);

    eng::GameObject* foreground = scene.CreateObject("ForegroundCanvas", root);
    auto* canvas = foreground->AddComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::WorldSpace;
    canvas->sortingLayer = eng::SortingLayer::Overlay;
    // Above the reaction banners, which use orders up to 3, and below the cursor at 30.
    canvas->sortingOrder = 20;

    eng::GameObject* cursor = scene.CreateObject("ActionCursor", root);
    auto* cursorSprite = cursor->AddComponent<eng::SpriteRenderer>("Img/Effect/Particle_Circle", eng::Vec2{0.6f, 0.6f});
    cursorSprite->sortingLayer = eng::SortingLayer::Overlay;
    cursorSprite->sortingOrder = 30;
    cursorSprite->color = {1.f, 1.f, 1.f, 0.85f};
    cursor->SetActive(false);

    auto* animator = root->AddComponent<eng::Animator>();
    AddSessionClips(*animator, boardObject, tray);

    // The fields are filled only after AddComponent returns, so nothing the component runs while
    // being added can count on them.
    auto* session = root->AddComponent<GameManager>();
    session->board = board;
    session->blockGen = generator;
    session->blockSetSpare = spare;
    session->input = input;
    session->blastBombTemplate = EffectTemplates::BLAST_BOMB;
    session->reactionEffect = reaction;
    session->foregroundCanvas = foreground;
    session->actionCursor = cursor;
    session->animator = animator;
    // Runs once every field above is set, so the builder gets a fully wired session. With no
    // builder the game is built without a screen.
    if (auto& builder = screenBuilder()) builder(*session);
    return root;
}

}  // namespace tenfold
