#include "engine/Text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace eng {

std::optional<uint64_t> ParseUnsigned(std::string_view text) {
    // from_chars alone would take a leading '-' for some types and stops at the first
    // non-digit: every character must be a digit.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace eng
