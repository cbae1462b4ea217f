/*
 * Maps a colour group to an engine colour by choosing an RRGGBB string, group 9 taking entry 8,
 * and parsing it after a hash.
 */
#include "board/BlockColor.h"

#include <string>

namespace tenfold {

eng::Color BlockColor::GetColor(int group) {
    std::string_view hex;
    if (group == BOMB_GROUP) {
        hex = BOMB_COLOR;
    } else if (group >= 1 && group <= static_cast<int>(BLOCK_COLORS.size())) {
        hex = BLOCK_COLORS[group - 1];
    } else {
        hex = BLOCK_COLORS[0];
    }
    eng::Color c;
    eng::Color::FromHtml("#" + std::string(hex), c);
    return c;
}

}  // namespace tenfold
