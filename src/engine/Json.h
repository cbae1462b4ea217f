// Reading JSON that comes from outside the game (downloaded documents, their cache, stored
// values): the text is refused before it is parsed when its arrays and objects nest deeper
// than a limit, since copying, comparing and writing a parsed document recurse once per
// level and a hostile document of nested brackets would overflow the stack.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng::json {

// Deeper than any document of the game needs.
inline constexpr int kMaxDepth = 64;

// How deeply the arrays and objects of `text` nest (brackets inside strings do not count).
// Stops counting past `limit` and returns limit + 1.
int NestingDepth(std::string_view text, int limit = kMaxDepth);

// Parses `text` without exceptions. A text that is not JSON or nests deeper than `maxDepth`
// gives a discarded value (`is_discarded()`), and `error`, when given, says which.
nlohmann::json Parse(std::string_view text, int maxDepth = kMaxDepth, std::string* error = nullptr);

}  // namespace eng::json
