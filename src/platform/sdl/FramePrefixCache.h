// Remembers the leading part of the frame that did not change since the last frame, so that
// the renderer can keep it as a finished picture and draw only the rest. A frame is a list of
// signatures, one per draw item in drawing order (a hash of everything that decides the
// item's pixels), under a frame key (output size, game area, backdrop). The items that start
// the list and match the previous frame's are stable; once stable they are drawn into the
// picture, and as long as they stay the same the picture is reused and only extended when
// more items become stable. Any change before the end of the picture cuts it back.
//
// The class only decides; the renderer owns the picture and does the drawing it is told to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class FramePrefixCache {
public:
    struct Plan {
        // Items [0, covered) come from the picture this frame; 0 draws the frame directly.
        size_t covered = 0;
        // The picture must be redrawn from scratch (clear and backdrop first).
        bool restart = false;
        // Items [drawFrom, covered) are drawn into the picture before it is shown.
        size_t drawFrom = 0;
    };

    // Plans this frame and remembers its signatures (the storage is reused frame to frame).
    Plan Next(uint64_t frameKey, std::span<const uint64_t> signatures);

    // Forgets the picture (it was lost, or the output changed); the next frame starts over.
    void Invalidate();

    size_t covered() const { return covered_; }
    // Hashing helpers for building signatures.
    static uint64_t Mix(uint64_t hash, uint64_t value);
    static uint64_t MixBytes(uint64_t hash, const void* data, size_t size);

private:
    std::vector<uint64_t> last_;
    uint64_t lastKey_ = 0;
    bool haveLast_ = false;
    size_t covered_ = 0;
};

}  // namespace eng
