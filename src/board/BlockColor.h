// Colours of the colour groups, used by the clear effects.
#pragma once

#include <array>
#include <string_view>

#include "engine/Math.h"

namespace tenfold {

class BlockColor {
public:
    static constexpr int BOMB_GROUP = 100;
    static constexpr std::array<std::string_view, 9> BLOCK_COLORS = {
        "fc1a1c", "1fa5e6", "baf283", "ffb288", "ffcafa", "eb4cff", "545bd6", "6df652", "f6df3a"};
    static constexpr std::string_view BOMB_COLOR = "fc1a1c";

    // Groups 1 to 9 and 100 (bomb); any other value reads as group 1.
    static eng::Color GetColor(int group);
};

}  // namespace tenfold
