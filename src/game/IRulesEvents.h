// What happens in a game as the rules decide it: the rules (GameRules) raise these, the scene's
// view of a session shows them, a game with no screen may listen to a few or none.
#pragma once

#include <cstdint>

#include "board/LineRules.h"
#include "core/GameTypes.h"
#include "features/ItemProvideData.h"

namespace tenfold {

// What happens in a game, as it happens. Every handler does nothing unless overridden.
// The live session (GameManagerImpl) hears its rules' events, brings its scene in step and
// passes them on to its view (GameSessionView), which shows them.
class IRulesEvents {
public:
    virtual ~IRulesEvents() = default;
    // A tray of three was dealt (`regen`: by the Regen item).
    virtual void OnTrayDealt(bool /*regen*/) {}
    // The piece of `slot` went on the board.
    virtual void OnPiecePut(int /*slot*/, int /*blockCount*/) {}
    // A line of the put's clear, with the plan it belongs to (its cells' delays).
    virtual void OnLineCleared(const LineClearPlan::Line& /*line*/) {}
    // The put's clear is over (the features of its lines went off, if any): its points
    // follow. Raised for every put, `lines` 0 when it cleared none.
    virtual void OnClearEnded(int /*lines*/) {}
    // The bomb piece goes off around `cell` (a board index, -1 when it has none): its lines
    // clear first, then its square.
    virtual void OnBombBlast(int /*cell*/) {}
    // A feature went off at `cell` (a board index).
    virtual void OnFeatureFired(CollectFeatureType /*type*/, int /*cell*/) {}
    // A feature box's feature leaves the experience bar for the block at `cell`, the input
    // held; it lands there (OnFeatureLanded) when its flight ends. Not raised for a feature
    // that lands at once (no bar to fly it from).
    virtual void OnFeatureFlying(CollectFeatureType /*type*/, int /*cell*/) {}
    // A feature box's feature landed on the block at `cell` (one that goes off as it lands
    // fires right after: OnFeatureFired).
    virtual void OnFeatureLanded(CollectFeatureType /*type*/, int /*cell*/) {}
    // A box of the experience bar was passed.
    virtual void OnBoxHandedOut(ItemBoxKind /*kind*/) {}
    // An item reached the player (a box's, a reward's).
    virtual void OnItemAdded(ItemType /*item*/, int /*count*/) {}
    // The put's points, with the lines it cleared.
    virtual void OnScored(int /*points*/, int /*lines*/) {}
    // The game's score went past the player's best score: it is the best now.
    virtual void OnBestScore(uint64_t /*score*/) {}
    // Right after the first OnBestScore of a game begun with a best score to beat: the
    // record's banner.
    virtual void OnBestScoreBanner() {}
    virtual void OnLevelUp(int /*level*/) {}
    virtual void OnFeatureCollected(CollectFeatureType /*type*/) {}
    // A reward popup (level-up or new feature) waits for its answer (AnswerReward).
    virtual void OnRewardOffered() {}
    virtual void OnSpareHint() {}
    virtual void OnForcedRotate() {}
    virtual void OnHelpOffered(int /*slot*/) {}
    // The help offer stands no more (its piece was put, parked, replaced or made the bomb,
    // nothing fits, the game is over); raised whenever the offer is looked at again.
    virtual void OnHelpWithdrawn() {}
    // The Rotate switch as it stands now: on or off, and whether the game forced it on.
    virtual void OnRotateModeShown(bool /*on*/, bool /*forced*/) {}
    // No move is left: the continue offer or the game over follows BLOCKED_WAIT later.
    virtual void OnBlocked() {}
    virtual void OnContinueOffered(int /*offersMade*/) {}
    virtual void OnContinueBlast() {}
    virtual void OnGameOver() {}
};

}  // namespace tenfold
