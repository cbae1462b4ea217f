// Shared bits of the fuzz targets: silence the game's log (every rejected input logs a line)
// and turn the fuzzer's bytes into text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"

namespace tenfold::fuzz {

inline void QuietOnce() {
    static const bool quiet = [] {
        eng::log::SetQuiet(true);
        return true;
    }();
    (void)quiet;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A check that holds for every input; a failure is a finding (abort, so the fuzzer stops).
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace tenfold::fuzz
