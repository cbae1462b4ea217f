// The points of a put and the streak it leaves: the session (GameManagerImpl) and the game
// without a scene (GameRules) both score through these.
#pragma once

namespace tenfold {

class ScoreRules {
public:
    // Points of one put: 2 x streak + 10 x lines x (lines + 1) / 2 + the piece's blocks.
    static constexpr int PutScore(int streak, int lines, int blockCount) {
        return 2 * streak + 10 * (lines * (lines + 1) / 2) + blockCount;
    }
    // The streak a put is scored with: a put that clears nothing starts it again from 0.
    static constexpr int StreakScored(int streak, int lines) { return lines == 0 ? 0 : streak; }
    // The streak after the put: every put adds one to the streak it was scored with.
    static constexpr int StreakAfter(int streak, int lines) { return StreakScored(streak, lines) + 1; }
};

}  // namespace tenfold
