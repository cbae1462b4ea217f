// A set of board cells as 100 bits: cell (x, y) is bit y * 10 + x, so the lowest set bit is the
// first cell in row-major order. Plain values, no allocation; the fit tests, and anything that
// plays the rules on bare state, work on these.
#pragma once

#include <bit>
#include <cstdint>

namespace tenfold {

class Bitboard {
public:
    static constexpr int SIDE = 10;
    static constexpr int CELLS = SIDE * SIDE;

    constexpr Bitboard() = default;
    constexpr Bitboard(uint64_t lo, uint64_t hi) : lo_(lo), hi_(hi & HI_MASK) {}

    static constexpr int Index(int x, int y) { return y * SIDE + x; }
    static constexpr Bitboard All() { return {~uint64_t{0}, HI_MASK}; }
    static constexpr Bitboard Cell(int index) {
        Bitboard b;
        b.Set(index);
        return b;
    }
    static constexpr Bitboard Cell(int x, int y) { return Cell(Index(x, y)); }
    // Row `y`, or column `x`, as a set.
    static constexpr Bitboard Row(int y) { return Bitboard{ROW_BITS, 0}.Shifted(y * SIDE); }
    static constexpr Bitboard Column(int x) {
        Bitboard b;
        for (int y = 0; y < SIDE; ++y) b.Set(Index(x, y));
        return b;
    }

    constexpr bool Test(int index) const { return (Word(index) >> (index & 63)) & 1u; }
    constexpr void Set(int index) { WordRef(index) |= uint64_t{1} << (index & 63); }
    constexpr void Reset(int index) { WordRef(index) &= ~(uint64_t{1} << (index & 63)); }
    constexpr void Assign(int index, bool on) { on ? Set(index) : Reset(index); }

    constexpr bool Any() const { return (lo_ | hi_) != 0; }
    constexpr bool None() const { return !Any(); }
    constexpr int Count() const { return std::popcount(lo_) + std::popcount(hi_); }
    // The lowest index in the set (the first cell in row-major order), or -1 when empty.
    constexpr int First() const {
        if (lo_) return std::countr_zero(lo_);
        if (hi_) return 64 + std::countr_zero(hi_);
        return -1;
    }
    // Removes and returns First(); the set must not be empty.
    constexpr int PopFirst() {
        const int i = First();
        Reset(i);
        return i;
    }

    // Moves every cell `n` places up the index (towards the bottom right; negative moves the
    // other way). Cells pushed past either end are dropped; rows are not respected, so callers
    // mask the result to the cells they mean.
    constexpr Bitboard Shifted(int n) const {
        if (n >= 0) {
            if (n >= CELLS) return {};
            if (n >= 64) return {0, lo_ << (n - 64)};
            if (n == 0) return *this;
            return {lo_ << n, (hi_ << n) | (lo_ >> (64 - n))};
        }
        const int m = -n;
        if (m >= CELLS) return {};
        if (m >= 64) return {hi_ >> (m - 64), 0};
        return {(lo_ >> m) | (hi_ << (64 - m)), hi_ >> m};
    }

    constexpr Bitboard operator&(const Bitboard& o) const { return {lo_ & o.lo_, hi_ & o.hi_}; }
    constexpr Bitboard operator|(const Bitboard& o) const { return {lo_ | o.lo_, hi_ | o.hi_}; }
    constexpr Bitboard operator^(const Bitboard& o) const { return {lo_ ^ o.lo_, hi_ ^ o.hi_}; }
    constexpr Bitboard operator~() const { return {~lo_, ~hi_}; }
    constexpr Bitboard& operator&=(const Bitboard& o) { return *this = *this & o; }
    constexpr Bitboard& operator|=(const Bitboard& o) { return *this = *this | o; }
    constexpr Bitboard& operator^=(const Bitboard& o) { return *this = *this ^ o; }
    constexpr bool operator==(const Bitboard&) const = default;

    constexpr uint64_t low() const { return lo_; }
    constexpr uint64_t high() const { return hi_; }

private:
    static constexpr uint64_t HI_MASK = (uint64_t{1} << (CELLS - 64)) - 1;
    static constexpr uint64_t ROW_BITS = (uint64_t{1} << SIDE) - 1;

    constexpr uint64_t Word(int index) const { return index < 64 ? lo_ : hi_; }
    constexpr uint64_t& WordRef(int index) { return index < 64 ? lo_ : hi_; }

    uint64_t lo_ = 0;  // cells 0 to 63
    uint64_t hi_ = 0;  // cells 64 to 99
};

}  // namespace tenfold
