/*
 * Guards the JSON parser with one linear scan of the raw text. Parse runs NestingDepth first and
 * hands the text to nlohmann::json only when the depth is within the limit; either refusal ends in
 * the same discarded value.
 */
#include "engine/Json.h"

namespace eng::json {

int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return limit + 1;
                }
                break;
            case ']':
            case '}':
                // A stray closer must not push depth below zero, or "]][[" would count 0 levels
                // instead of 2.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

nlohmann::json Parse(std::string_view text, int maxDepth, std::string* error) {
    if (NestingDepth(text, maxDepth) > maxDepth) {
        if (error) *error = "the JSON nests deeper than " + std::to_string(maxDepth) + " levels";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded() && error) *error = "the text is not valid JSON";
    return value;
}

}  // namespace eng::json
