#include "board/WalkMask.h"

#include <algorithm>
#include <array>

namespace tenfold {

WalkMask WalkMask::FromWalk(std::span<const int> navi, int turns) {
    constexpr int SIDE = Bitboard::SIDE;
    // The visited cells, by offset from the origin. A walk that fits stays within a box of the
    // board's side, so offsets range over -9 to 9; a walk that strays wider fits nowhere.
    constexpr int SPAN = 2 * SIDE;
    std::array<bool, SPAN * SPAN> seen{};
    const auto mark = [&seen](int dx, int dy) { seen[static_cast<size_t>((dy + SIDE) * SPAN + dx + SIDE)] = true; };

    WalkMask mask;
    int dx = 0, dy = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    mark(0, 0);
    const size_t steps = navi.empty() ? 0 : navi.size() - 1;  // the last entry is never a step
    for (size_t k = 0; k < steps && navi[k] != -1; ++k) {
        int d = navi[k];
        if (d >= 1 && d <= 4) d = ((d - 1 + turns) % 4 + 4) % 4 + 1;
        switch (d) {
            case 1: ++dx; break;
            case 2: ++dy; break;
            case 3: --dx; break;
            case 4: --dy; break;
            default: return mask;  // not a direction: the walk fails wherever it starts
        }
        minX = std::min(minX, dx);
        maxX = std::max(maxX, dx);
        minY = std::min(minY, dy);
        maxY = std::max(maxY, dy);
        if (maxX - minX >= SIDE || maxY - minY >= SIDE) return mask;  // wider than the board
        mark(dx, dy);
    }
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            if (seen[static_cast<size_t>((y + SIDE) * SPAN + x + SIDE)]) mask.footprint_.Set(Bitboard::Index(x - minX, y - minY));
        }
    }
    mask.anchor_ = Bitboard::Index(minX, minY);
    for (int y = -minY; y < SIDE - maxY; ++y) {
        for (int x = -minX; x < SIDE - maxX; ++x) mask.origins_.Set(Bitboard::Index(x, y));
    }
    return mask;
}

}  // namespace tenfold
