/*
 * Formats whole numbers by reducing each type to a string of magnitude digits plus a sign flag,
 * which Group then joins with separators. The int32_t overload widens to int64_t and the double
 * overload rounds first.
 */
#include "content/StringUtil.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tenfold {

const StringUtil::NumberFormat& StringUtil::GetFormat() {
    static const NumberFormat nfi{};
    return nfi;
}

std::string StringUtil::Group(std::string digits, bool negative) {
    const NumberFormat& f = GetFormat();
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // Counts the digits still to come, so groups align at the right: "1234567" gets a
        // separator at i = 1 (6 left) and i = 4 (3 left), giving "1,234,567".
        if (i > 0 && (n - i) % static_cast<size_t>(f.groupSize) == 0) out.push_back(f.groupSeparator);
        out.push_back(digits[i]);
    }
    // Digits that are all zero lose the sign, so "-0" is not produced.
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    return (negative && !zero) ? "-" + out : out;
}

std::string StringUtil::SplitThousandNumber(uint64_t value) { return Group(std::to_string(value), false); }

std::string StringUtil::SplitThousandNumber(int64_t value) {
    // The magnitude as unsigned, so that the smallest value has no overflow.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return Group(std::to_string(magnitude), value < 0);
}

std::string StringUtil::SplitThousandNumber(int32_t value) { return SplitThousandNumber(static_cast<int64_t>(value)); }

std::string StringUtil::SplitThousandNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const double rounded = std::round(value);  // half away from zero
    // The largest finite double has 309 digits before the point, so the text fits.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(rounded));
    return Group(buffer, rounded < 0);
}

}  // namespace tenfold
