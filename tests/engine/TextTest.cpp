#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Text.h"

namespace {

TEST(TextTest, UnsignedNumbersAreDecimalDigitsOnly) {
    const std::vector<std::pair<std::string, std::optional<uint64_t>>> cases = {
        {"0", 0u},
        {"7", 7u},
        {"000000000000000000000000000042", 42u},  // leading zeros, longer than any number
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},   // one past the largest
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-0", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5\n", std::nullopt},
        {"5.0", std::nullopt},
        {"5e1", std::nullopt},
        {"0x5", std::nullopt},
        {"\xd9\xa3", std::nullopt},  // an Arabic-Indic digit is not one of ours
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(eng::ParseUnsigned(text), expected) << "'" << text << "'";
}

}  // namespace
