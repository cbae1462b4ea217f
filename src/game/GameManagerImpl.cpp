#include "game/GameManagerImpl.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardCell.h"
#include "data/User.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "features/BlockSpecialFeature.h"
#include "features/FeatureRules.h"
#include "features/GameItemProvide.h"
#include "features/ItemBoxRules.h"
#include "game/GameSessionView.h"
#include "game/IGameExp.h"
#include "game/ScoreRules.h"
#include "game/TrayRules.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockSet.h"
#include "pieces/BlockSetSpareController.h"
#include "pieces/GameInput.h"
#include "pieces/GameLevel.h"

namespace tenfold {

GameManagerImpl::GameManagerImpl() = default;
GameManagerImpl::~GameManagerImpl() = default;

IRulesEvents* GameManagerImpl::ViewEvents() const { return view_.get(); }

User* GameManagerImpl::user() const { return user_; }

BoardAPI* GameManagerImpl::boardAPI() const { return board; }

int GameManagerImpl::PutScore(int streak, int lines, int blockCount) { return ScoreRules::PutScore(streak, lines, blockCount); }

eng::TimerHandle GameManagerImpl::ExecuteAfter(float wait, std::function<void()> callback) {
    return engine().scheduler().ExecuteAfter(this, wait, std::move(callback));
}

// --- start and teardown ------------------------------------------------------------------------

void GameManagerImpl::Start() {
    generateBlocks = {};
    if (User* profile = user()) {
        _itemProvide = std::make_unique<GameItemProvide>(profile->collect, engine().prefs());
        provideItemSub_ = Listen(_itemProvide->onProvideItem, [this](ItemBoxKind kind) { OnProvideItem(kind); });
        provideFeatureSub_ = Listen(_itemProvide->onProvideCollectFeature,
                                    [this](ItemBoxKind kind, CollectFeatureType type) { OnProvideFeatureBox(kind, type); });
        if (blockSetSpare && !blockSetSpare->user) blockSetSpare->user = profile;
    } else {
        eng::log::Warning("Game session without a player profile");
    }
    if (board) board->Init();
    if (blockGen) blockGen->SetBoardAPI(board);
    engine().scheduler().AtEndOfFrame(this, [this] {
        started_ = true;
        UpdateHudUI();
        OnStart();
    });
}

void GameManagerImpl::Unsubscribe() {
    StopListening(provideItemSub_);
    StopListening(provideFeatureSub_);
    provideItemSub_ = 0;
    provideFeatureSub_ = 0;
}

void GameManagerImpl::Destroy() {
    Unsubscribe();
    OnDestroy();
}

void GameManagerImpl::OnDestroy() { Unsubscribe(); }

// --- HUD --------------------------------------------------------------------------------------

void GameManagerImpl::DropRotateModeWithoutItems() {
    if (!rotateMode) return;
    User* profile = user();
    if (!profile || profile->rotate() <= 0) {
        rotateMode = false;
        forcedRotateMode = false;
        ShowRotateMode();
    }
}

void GameManagerImpl::UpdateHudUI() {
    DropRotateModeWithoutItems();
    HandOutBoxes();
    if (view_) view_->RefreshHud();
}

// --- dealing ------------------------------------------------------------------------------------

void GameManagerImpl::UpdatePatternLevel() {
    if (blockGen) blockGen->SetPatternLevel(GameLevel::GetLevel(static_cast<int64_t>(score)));
}

void GameManagerImpl::BindPiece(BlockSet* piece) {
    piece->onMatched = [this](BlockSet* b, const std::vector<BoardCell*>& cells) { OnMatched(b, cells); };
    piece->onMatchingPrepare = [this](BlockSet* b) { OnMatchingPrepare(b); };
    piece->onMatching = [this](BlockSet* b) { OnMatching(b); };
    piece->onNotMatching = [this] { OnNotMatching(); };
    piece->onMovedSpare = [this](BlockSet* b) { OnMovedSpare(b); };
    piece->onRotated = [this](BlockSet* b) { OnRotated(b); };
    piece->onSelected = [this](BlockSet* b) { OnSelected(b); };
    piece->onCanceled = [this] { OnCanceled(); };
    piece->moves = pieceMoves;
}

void GameManagerImpl::GenerateBlock(bool support) {
    for (int a = 0; a < TRAY_SIZE; ++a) {
        if (BlockSet* piece = generateBlocks[static_cast<size_t>(a)]) {
            generateBlocks[static_cast<size_t>(a)] = nullptr;
            piece->Dispose();
        }
    }
    remainBlock = TRAY_SIZE;
    dealtTrays += 1;
    UpdatePatternLevel();
    if (!blockGen) return;
    User* profile = user();
    dealing = true;
    for (int a = 0; a < TRAY_SIZE; ++a) {
        BlockSet* piece = blockGen->RandomBlock(support);
        if (!piece) continue;
        piece->SetIdx(a);
        generateBlocks[static_cast<size_t>(a)] = piece;
        piece->Init();
        BindPiece(piece);
        if (rotateMode && profile && profile->rotate() > 0) {
            piece->RotateMode();
        } else {
            piece->CancelRotateMode();
        }
    }
    dealing = false;
    events().OnTrayDealt(support);
    CheckPutTheBlockAvailable(true);
}

// --- rotate mode --------------------------------------------------------------------------------

void GameManagerImpl::BlockRotateMode(bool checkBlock) {
    User* profile = user();
    if (!profile || profile->rotate() <= 0) return;
    rotateMode = true;
    for (BlockSet* piece : generateBlocks) {
        if (piece) piece->RotateMode();
    }
    if (checkBlock) CheckPutTheBlockAvailable(false);
}

void GameManagerImpl::CancelBlockRotateMode() {
    rotateMode = false;
    forcedRotateMode = false;
    for (BlockSet* piece : generateBlocks) {
        if (piece) piece->CancelRotateMode();
    }
    CheckPutTheBlockAvailable(true);
}

void GameManagerImpl::UsedRotateMode(BlockSet* blockSet) {
    User* profile = user();
    if (!profile || !blockSet->isRotated()) return;
    profile->SetRotate(profile->rotate() - 1);
    if (profile->rotate() > 0) return;
    rotateMode = false;
    forcedRotateMode = false;
    for (BlockSet* piece : generateBlocks) {
        if (piece) piece->CancelRotateMode();
    }
    ShowRotateMode();
}

void GameManagerImpl::SetRotateMode(bool on) {
    if (forcedRotateMode) return;
    if (on) {
        BlockRotateMode(true);
    } else {
        CancelBlockRotateMode();
    }
    ShowRotateMode();
}

void GameManagerImpl::EnterForcedRotateMode() {
    BlockRotateMode(false);
    forcedRotateMode = rotateMode;
    ShowRotateMode();
}

void GameManagerImpl::ReleaseForcedRotateMode() {
    if (!forcedRotateMode) return;
    forcedRotateMode = false;
    ShowRotateMode();
}

void GameManagerImpl::ShowRotateMode() { events().OnRotateModeShown(rotateMode, forcedRotateMode); }

// --- availability -------------------------------------------------------------------------------

std::array<TrayRules::Slot, TrayRules::SLOTS> GameManagerImpl::TraySlots() const {
    std::array<TrayRules::Slot, TrayRules::SLOTS> slots{};
    for (size_t i = 0; i < slots.size(); ++i) {
        const BlockSet* piece = generateBlocks[i];
        if (!piece) continue;
        for (int turns = 0; turns < 4; ++turns) slots[i].turned[turns] = &piece->walkMask(turns);
        slots[i].blockCount = piece->blockCount();
        slots[i].bomb = piece->bombBlock();
    }
    return slots;
}

bool GameManagerImpl::CheckPutTheBlockWillRotate() {
    return board && TrayRules::FitsTurned(board->occupancy(), TraySlots());
}

bool GameManagerImpl::CheckPutTheBlockAvailable(bool gameOver) {
    const std::array<TrayRules::Slot, TrayRules::SLOTS> slots = TraySlots();
    User* profile = user();
    TrayRules::Rescues rescues;
    rescues.spareSlotFree = blockSetSpare && blockSetSpare->IsAddEnable() && blockSetSpare->isEmpty();
    rescues.remainBlock = remainBlock;
    rescues.rotateItems = profile ? profile->rotate() : 0;
    rescues.forceRotateCount = forceRotateCount;
    // Without a board nothing fits and no turn helps.
    const Bitboard occupied = board ? board->occupancy() : Bitboard::All();
    const TrayRules::Judgement judged = TrayRules::Judge(occupied, slots, rescues, gameOver);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (BlockSet* piece = generateBlocks[i]) piece->PutEnable(judged.fits[i]);
    }
    if (view_) view_->StopSpareHint();
    OnTrayChecked(judged.anyFit);
    switch (judged.verdict) {
        case TrayRules::Verdict::Fits:
        case TrayRules::Verdict::Open: return true;
        case TrayRules::Verdict::SpareHint: events().OnSpareHint(); return true;
        case TrayRules::Verdict::ForcedRotate: {
            forceRotateCount += 1;
            const bool was = forcedRotateMode;
            EnterForcedRotateMode();
            if (forcedRotateMode && !was) events().OnForcedRotate();
            return true;
        }
        case TrayRules::Verdict::Blocked: break;
    }
    eng::log::Info(GAME_OVER_LOG);
    OnBlocked();
    events().OnBlocked();
    if (input) input->Lock();
    ExecuteAfter(BLOCKED_WAIT, [this] {
        if (tryContinueCount >= MAX_CONTINUE) {
            GameOver();
        } else {
            Resurrection();
            tryContinueCount += 1;
        }
    });
    return false;
}

// --- piece handlers -----------------------------------------------------------------------------

void GameManagerImpl::VisiblePutIndicator(const std::vector<BoardCell*>& cells, bool visible) {
    for (BoardCell* cell : cells) {
        if (cell) cell->VisibleIndicator(visible);
    }
}

void GameManagerImpl::OnSelected(BlockSet* blockSet) {
    if (board && board->IsPutEnableCount(*blockSet, 2) == 1) {
        std::vector<BoardCell*> cells = board->GetPutEnableBoardCells(*blockSet);
        VisiblePutIndicator(cells, true);
        indicatorBoardCells = std::move(cells);
    }
    OnBlockSelected();
}

void GameManagerImpl::OnCanceled() {
    VisiblePutIndicator(indicatorBoardCells, false);
    CheckPutTheBlockAvailable(false);
}

void GameManagerImpl::OnRotated(BlockSet* blockSet) {
    // While a tray is being dealt every piece reports its rotate mode here. Checking the
    // partly dealt tray could spend the game's one forced rotate mode on the first piece
    // alone, and the check of the whole tray that ends the deal would then find no rescue
    // left and end a game that a quarter turn would have saved. The deal's own check of the
    // full tray comes right after, so nothing is lost by waiting for it.
    if (!dealing) CheckPutTheBlockAvailable(false);
    if (view_) view_->ShowTurned(blockSet->idx(), blockSet->isRotated());
}

void GameManagerImpl::OnMatchingPrepare(BlockSet* /*blockSet*/) {
    if (board) board->StopSimulateLinesMatch();
}

void GameManagerImpl::OnNotMatching() {
    if (board) board->StopSimulateLinesMatch();
}

void GameManagerImpl::OnMatching(BlockSet* blockSet) {
    if (board) board->SimulateLinesMatch(blockSet->group());
}

void GameManagerImpl::OnMovedSpare(BlockSet* blockSet) {
    // A parked piece coming back to the slot is already counted.
    if (generateBlocks[SPARE_SLOT] == blockSet) return;
    const int old = blockSet->idx();
    if (old >= 0 && old < TRAY_SIZE && generateBlocks[static_cast<size_t>(old)] == blockSet) {
        generateBlocks[static_cast<size_t>(old)] = nullptr;
        // The turned mark belongs to the tray slot the piece has left.
        if (view_) view_->ShowTurned(old, false);
    }
    blockSet->SetIdx(SPARE_SLOT);
    generateBlocks[SPARE_SLOT] = blockSet;
    remainBlock -= 1;
    if (remainBlock <= 0) GenerateBlock(false);
    VisiblePutIndicator(indicatorBoardCells, false);
    UpdateHudUI();
}

// --- a put --------------------------------------------------------------------------------------

void GameManagerImpl::OnMatched(BlockSet* blockSet, const std::vector<BoardCell*>& matchedCells) {
    // Shown first: the put's sound, its indicator and turned mark go, its place is noted.
    events().OnPiecePut(blockSet->idx(), blockSet->blockCount());

    if (forceRotateCount > 0) ReleaseForcedRotateMode();
    if (blockSet->isRotateMode()) UsedRotateMode(blockSet);

    if (!blockSet->isAddedSpare()) remainBlock -= 1;
    putCount += 1;
    for (BlockSet*& slot : generateBlocks) {
        if (slot == blockSet) slot = nullptr;
    }

    // The piece is disposed right after this call: keep what the clear needs.
    const int group = blockSet->group();
    const int blockCount = blockSet->blockCount();
    const bool bomb = blockSet->bombBlock();
    std::vector<BoardCell*> cells = matchedCells;

    eng::Ref<GameManagerImpl> self(this);
    auto onComplete = [self, blockCount](int combo) {
        if (!self) return;
        GameManagerImpl& s = *self;
        s.events().OnClearEnded(combo);
        s.allCombo = ScoreRules::StreakScored(s.allCombo, combo);
        s.ScorePut(combo, blockCount);
    };
    auto clearStep = [self, group, cells, onComplete] {
        if (!self || !self->board) return;
        Bitboard put;
        for (const BoardCell* m : cells) {
            if (m) put.Set(Bitboard::Index(m->x, m->y));
        }
        self->ClearLines(put, group, onComplete);
    };

    if (bomb) {
        BombBlockHandler(cells, clearStep, nullptr);
    } else {
        clearStep();
    }
}

void GameManagerImpl::ClearLines(const Bitboard& put, int group, std::function<void(int)> onComplete) {
    const LineClearPlan plan = LineClearPlan::Of(board->occupancy(), put);
    // The featured blocks of the lines, in the order they go off (a block where a row and a
    // column cross, once).
    auto featured = std::make_shared<CellList>();
    Bitboard listed;
    const BoardGrid& grid = board->GetBoardCells();
    for (int i = 0; i < plan.count; ++i) {
        const LineClearPlan::Line& line = plan.lines[static_cast<size_t>(i)];
        for (int k = 0; k < BOARD_SIZE; ++k) {
            const int cell = line.Cell(k);
            if (grid[cell / BOARD_SIZE][cell % BOARD_SIZE]->isFeatured() && !listed.Test(cell)) {
                featured->Add(cell);
                listed.Set(cell);
            }
        }
        events().OnLineCleared(line);
    }
    board->ShowLineClear(plan, group);
    const int lines = plan.count;
    if (lines > 0 && input) input->Hold();
    // The lines' cells are empty at once; a featured block keeps its feature until it goes off.
    board->EmptyCells(plan.cells);
    const auto complete = [self = eng::Ref<GameManagerImpl>(this), lines, onComplete = std::move(onComplete)] {
        if (!self) return;
        if (lines > 0 && self->input) self->input->Release();
        if (onComplete) onComplete(lines);
    };
    if (featured->count == 0) {
        complete();
        return;
    }
    ExecuteAfter(FEATURE_TRIGGER_WAIT, [this, featured, complete] {
        if (board) {
            for (const uint8_t cell : *featured) board->ShowFeatureSettled(cell);
        }
        ExecuteAfter(FEATURE_FIRE_WAIT, [this, featured, complete] {
            if (board) {
                const BoardGrid& cells = board->GetBoardCells();
                for (const uint8_t cell : *featured) {
                    BoardCell* carrier = cells[cell / BOARD_SIZE][cell % BOARD_SIZE];
                    // One caught in an earlier feature's shape has lost its feature.
                    const CollectFeatureType type = carrier->specialFeature();
                    if (type != CollectFeatureType::None) FireFeature(type, cell);
                    carrier->RemoveSpecialFeature();
                    board->ShowCellCleared(cell);
                }
            }
            complete();
        });
    });
}

void GameManagerImpl::ScorePut(int combo, int blockCount) {
    const int points = PutScore(allCombo, combo, blockCount);
    if (remainBlock <= 0) {
        // The new tray is dealt first; its availability check runs inside the deal.
        GenerateBlock(false);
        AddScore(points, combo);
        allCombo += 1;
        OnMatchedAfter();
        return;
    }
    // Every valid put scores, even one after which no piece fits: the points and the streak
    // go in before the blocked branch starts the continue offer or the game over.
    AddScore(points, combo);
    allCombo += 1;
    OnMatchedAfter();
    CheckPutTheBlockAvailable(true);
}

// --- the bomb piece -----------------------------------------------------------------------------

void GameManagerImpl::BombBlockHandler(const std::vector<BoardCell*>& matchedCells, std::function<void()> onStart,
                                       std::function<void()> onFinish) {
    if (input) input->Hold();
    const BoardCell* centre = nullptr;
    if (matchedCells.size() > BOMB_CENTRE_INDEX) {
        centre = matchedCells[BOMB_CENTRE_INDEX];
    } else if (!matchedCells.empty()) {
        eng::log::Warning("bomb piece covers fewer than five cells; blasting around its middle cell");
        centre = matchedCells[matchedCells.size() / 2];
    }
    const int centreIndex = centre ? Bitboard::Index(centre->x, centre->y) : -1;
    if (view_) view_->ShowBomb(centreIndex);

    ExecuteAfter(BOMB_BLAST_WAIT, [this, centreIndex, onStart, onFinish] {
        events().OnBombBlast(centreIndex);
        // The lines first (the bomb's blocks count in them), then the square around its middle.
        if (onStart) onStart();
        if (centreIndex >= 0) {
            CellList square;
            FeatureRules::Square3Cells(centreIndex % BOARD_SIZE, centreIndex / BOARD_SIZE, square);
            Bitboard cells;
            for (const uint8_t cell : square) cells.Set(cell);
            EmptyCells(cells);
        }
        if (onFinish) onFinish();
    });
    ExecuteAfter(BOMB_UNLOCK_WAIT, [this] {
        if (input) input->Release();
    });
}

void GameManagerImpl::EmptyCells(const Bitboard& cells) {
    if (!board) return;
    const BoardGrid& grid = board->GetBoardCells();
    for (Bitboard left = cells; left.Any();) {
        const int index = left.PopFirst();
        BoardCell* cell = grid[static_cast<size_t>(index / BOARD_SIZE)][static_cast<size_t>(index % BOARD_SIZE)];
        if (!cell) continue;
        cell->Reset();
        cell->RemoveSpecialFeature();
    }
}

// --- line clear, item boxes and features ------------------------------------------------------

void GameManagerImpl::OpenItemBoxes() {
    boxesOpen_ = true;
    HandOutBoxes();
}

void GameManagerImpl::HandOutBoxes() {
    User* profile = user();
    GameItemProvide* provide = _itemProvide.get();
    if (!boxesOpen_ || !profile || !provide) return;
    if (profile->level() != boxLevel_) {
        // A new level lays out a new set of boxes (or takes up the stored one of this level),
        // shown on the bar before any of them flies from its marker.
        boxLevel_ = profile->level();
        provide->Get(boxLevel_);
        if (view_) view_->ShowItemBoxes();
    }
    const int32_t maxExp = profile->GetMaxExp();
    if (maxExp <= 0) return;
    const std::array<int, ITEM_BOX_KIND_COUNT> before = provide->provided;
    provide->UpdateProgressValue(static_cast<float>(profile->exp()) / static_cast<float>(maxExp));
    // The bar hides the markers of the boxes just handed out.
    if (provide->provided != before && view_) view_->ShowItemBoxes();
}

void GameManagerImpl::OnProvideItem(ItemBoxKind provideType) {
    // The box's icons fly to their button (the view); its items are counted as they start to.
    events().OnBoxHandedOut(provideType);
    GiveBoxItems(ItemBoxRules::ItemOf(provideType));
}

// --- items given ------------------------------------------------------------------------------

uint32_t GameManagerImpl::OweItem(ItemType item) {
    itemsOnTheirWay_.push_back({++itemSerial_, item});
    return itemSerial_;
}

void GameManagerImpl::CountItemAfter(uint32_t id, float appears) {
    ExecuteAfter(appears, [this, id] { ExecuteAfter(ITEM_FLIGHT, [this, id] { CountItem(id); }); });
}

void GameManagerImpl::GiveItems(ItemType item, int icons, float delay) {
    if (icons <= 0) return;
    const uint32_t first = OweItem(item);
    for (int i = 1; i < icons; ++i) OweItem(item);
    ExecuteAfter(delay, [this, first, icons] {
        for (int i = 0; i < icons; ++i) CountItemAfter(first + static_cast<uint32_t>(i), ITEM_ICON_INTERVAL * static_cast<float>(i));
    });
}

void GameManagerImpl::GiveBoxItems(ItemType item) {
    for (int i = 0; i < BOX_ITEM_ICONS; ++i) CountItemAfter(OweItem(item), BOX_ITEM_DELAY + ITEM_ICON_INTERVAL * static_cast<float>(i));
}

void GameManagerImpl::CountItem(uint32_t id) {
    const auto it = std::find_if(itemsOnTheirWay_.begin(), itemsOnTheirWay_.end(), [id](const ItemOnItsWay& i) { return i.id == id; });
    if (it == itemsOnTheirWay_.end()) return;  // handed over already
    const ItemType item = it->item;
    itemsOnTheirWay_.erase(it);
    if (User* profile = user()) profile->AddGameItem(item, 1);
    events().OnItemAdded(item, 1);
}

void GameManagerImpl::HandOverItemsOnTheirWay() {
    const std::vector<ItemOnItsWay> owed = std::move(itemsOnTheirWay_);
    itemsOnTheirWay_.clear();
    User* profile = user();
    if (!profile) return;
    for (const ItemOnItsWay& i : owed) profile->AddGameItem(i.item, 1);
}

void GameManagerImpl::OnProvideFeatureBox(ItemBoxKind kind, CollectFeatureType type) {
    // Raised for every feature box passed, even one with no feature to place.
    events().OnBoxHandedOut(kind);
    OnProvideCollectFeature(type);
}

void GameManagerImpl::OnProvideCollectFeature(CollectFeatureType type) {
    if (type == CollectFeatureType::None || !board) return;
    const int cell = FeatureRules::SelectCarrier(board->occupancy(), board->featured(), type, false, eng::Random::Generator());
    if (cell < 0) {
        eng::log::Info("no block to carry feature " + std::string(ToString(type)));
        return;
    }
    if (featureFlight <= 0.f) {
        LandFeature(type, cell);
        return;
    }
    // It flies from the bar, holding the input, and lands when the flight's time is up. A
    // lock taken meanwhile (the continue offer on a board judged blocked) stays with its owner.
    if (input) input->Hold();
    events().OnFeatureFlying(type, cell);
    eng::Ref<GameManagerImpl> self(this);
    ExecuteAfter(featureFlight, [self, type, cell] {
        if (!self) return;
        // A block emptied meanwhile (a continue's blast) takes nothing.
        if (self->board && self->board->occupancy().Test(cell)) self->LandFeature(type, cell);
        if (self->input) self->input->Release();
    });
}

void GameManagerImpl::LandFeature(CollectFeatureType type, int cell) {
    BoardCell* carrier = board ? board->FindCell(cell / BOARD_SIZE, cell % BOARD_SIZE) : nullptr;
    if (!carrier) return;
    events().OnFeatureLanded(type, cell);
    carrier->AttachSpecialFeature(type);
    if (FeatureRules::GoesOffOnLanding(type)) {
        FireFeature(type, cell);
        carrier->RemoveSpecialFeature();
    }
}

void GameManagerImpl::FireFeature(CollectFeatureType type, int cell) {
    events().OnFeatureFired(type, cell);
    // The look first, while the shape's blocks are still there to show their colours.
    if (board) board->ShowFeatureFired(type, cell);
    CellList shape;
    FeatureRules::CellsOf(type, cell % BOARD_SIZE, cell / BOARD_SIZE, shape);
    Bitboard cells;
    for (const uint8_t c : shape) cells.Set(c);
    EmptyCells(cells);
}

}  // namespace tenfold
