// Small helpers for reading numbers out of text written by people and by files.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// A decimal unsigned 64-bit number: digits only (no sign, no spaces, no point), at least one,
// and no overflow. Leading zeros are allowed.
std::optional<uint64_t> ParseUnsigned(std::string_view text);

}  // namespace eng
