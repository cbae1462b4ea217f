// Number texts with thousands separators: 200000 -> "200,000", -1234 -> "-1,234".
#pragma once

#include <cstdint>
#include <string>

namespace tenfold {

class StringUtil {
public:
    // The number format in use: groups of three digits, "," between groups, no decimals.
    struct NumberFormat {
        char groupSeparator = ',';
        int groupSize = 3;
        int decimalDigits = 0;
    };

    static std::string SplitThousandNumber(int32_t value);
    static std::string SplitThousandNumber(int64_t value);
    static std::string SplitThousandNumber(uint64_t value);
    // Rounded to a whole number, half away from zero (2.5 -> "3", -2.5 -> "-3").
    static std::string SplitThousandNumber(double value);
    static const NumberFormat& GetFormat();

private:
    static std::string Group(std::string digits, bool negative);
};

}  // namespace tenfold
