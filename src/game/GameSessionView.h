// What the player sees and hears of a game on the session's scene: the rules decide (the
// session's GameRules) and raise what happened as IRulesEvents; the session's scene follows,
// and this view shows each one with the scene's sounds, haptics, effects and widgets.
//
//     event                     what it shows
//     OnTrayDealt               every dealt piece pops in
//     OnPiecePut                the put sound, the put indicator and the slot's turned mark go
//     OnLineCleared             a haptic pulse per line; the line-clear sound (for the put's
//                               count of lines) LINE_CLEAR_SOUND_DELAY after the first line
//     OnClearEnded              two lines or more: the camera shakes and the combo reaction plays
//     OnScored                  the HUD refreshes (score, experience bar, item buttons) and the
//                               points float up from where the piece was let go
//     OnBestScore               the top bar counts the best score up
//     OnBestScoreBanner         the record's banner (in place of a banner showing)
//     OnLevelUp                 the level-up banner (the session opens its popup)
//     OnFeatureCollected        the new animal's banner (the session opens its popup)
//     OnRotateModeShown         the item buttons show the Rotate switch
//     OnSpareHint               the hand shows the way from the tray to the spare slot
//     OnHelpOffered/-Withdrawn  the help-bomb mark over the offered slot, or none
//     OnBoxHandedOut            an item box's icons fly from the experience bar to their button
//     OnItemAdded               the item's button counts it up when its icon reaches it (at
//                               once when no icon of the item is on its way)
//     OnFeatureFlying           the feature flies from its marker on the experience bar to its block
//     OnBombBlast               the blast sound, the clear of the bomb's square and a shake
//                               around it (the bomb piece's)
//     OnContinueBlast           the blast sound; a circle grows from the board's middle,
//                               shaking the blocks and clearing the blast's cells as it goes
//     OnGameOver                the fail sound, the board greys cell by cell, the game-over popup
//
// The view reads what an event does not carry from the scene: where the put's piece is, the
// markers and buttons an icon flies between. Besides the events it offers the session the
// looks that no rule decides (the pickup's indicator stays on the session; the turned mark of
// a slot, the end of the spare hint, a HUD refresh, the item boxes on the experience bar, a
// reward's flying items, the burning bombs before their blasts).
#pragma once

#include <array>
#include <memory>

#include "engine/Math.h"
#include "game/IRulesEvents.h"

namespace tenfold {

class GameManager;
class GetRewardItemEffect;

class GameSessionView : public IRulesEvents {
public:
    // Shows the events on `session`'s scene (its board, HUD, item buttons, cursor, canvas).
    explicit GameSessionView(GameManager& session);

    // --- the rules' events ---
    void OnTrayDealt(bool regen) override;
    void OnPiecePut(int slot, int blockCount) override;
    void OnLineCleared(const LineClearPlan::Line& line) override;
    void OnClearEnded(int lines) override;
    void OnScored(int points, int lines) override;
    void OnBestScore(uint64_t score) override;
    void OnBestScoreBanner() override;
    void OnLevelUp(int level) override;
    void OnFeatureCollected(CollectFeatureType type) override;
    void OnRotateModeShown(bool on, bool forced) override;
    void OnSpareHint() override;
    void OnHelpOffered(int slot) override;
    void OnHelpWithdrawn() override;
    void OnBoxHandedOut(ItemBoxKind kind) override;
    void OnItemAdded(ItemType item, int count) override;
    void OnFeatureFlying(CollectFeatureType type, int cell) override;
    void OnBombBlast(int cell) override;
    void OnContinueBlast() override;
    void OnGameOver() override;

    // --- looks no rule decides ---
    // The score, the experience bar and the item buttons show the profile and the game again.
    void RefreshHud();
    // The experience bar shows the level's item boxes as they stand now (a new set laid out,
    // boxes just handed out).
    void ShowItemBoxes();
    // The turned mark of a tray slot.
    void ShowTurned(int slot, bool turned);
    // The spare hint's hand goes (a piece picked up, the tray judged again).
    void StopSpareHint();
    // `count` icons of `item` fly from the middle of the screen to its button, `delay` seconds
    // from now, at `speed`.
    void FlyRewardItems(ItemType item, int count, float speed, float delay);
    // The camera's short shake of a multi-line clear.
    void ShakeCamera();
    // Floats "+points" up from `position`, kept inside the playing area.
    void ShowScoreText(int points, eng::Vec3 position);
    // The bomb of a bomb piece just put, over `cell` (its middle; -1: the board's middle), and
    // the bomb of an accepted continue over the board: each burns and explodes at the moment
    // its blast comes (BOMB_BLAST_WAIT, CONTINUE_BLAST_AT), then goes BOMB_EFFECT_LIFE after it
    // appeared. They only show: the blast comes whether a bomb is shown or not.
    void ShowBomb(int cell);
    void ShowContinueBomb();

    // How long a shown bomb stays.
    static constexpr float BOMB_EFFECT_LIFE = 1.5f;

private:
    void SpawnBomb(eng::Vec3 position);
    // The icons of one item on their way to its button: how many fly, how many of them carry
    // an item counted already (held back on the button until they arrive), and how many
    // arrived before their item was counted.
    struct ItemIcons {
        int flying = 0;
        int counted = 0;
        int early = 0;
    };
    ItemIcons& Icons(ItemType item);
    void FlyIcons(GetRewardItemEffect& effect);
    void IconArrived(ItemType item);

    GameManager& session_;
    std::array<ItemIcons, 3> icons_{};
    // Where the piece of the put under way was let go (the points float up from there).
    eng::Vec3 putPosition_{};
    // The lines of the clear under way, read by its delayed sound.
    std::shared_ptr<int> clearLines_;
};

}  // namespace tenfold
