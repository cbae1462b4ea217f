/*
 * Translates key and gamepad button codes to names and back through two tables indexed by enum
 * value; the reverse lookup is a linear search that casts the matching index back to the enum.
 */
#include "engine/InputNames.h"

#include <array>
#include <cctype>
#include <string>

namespace eng {

namespace {

// The order must follow KeyCode exactly: "f1" sits at index 11, the value of KeyCode::F1. A name
// left out would shift those after it.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kKeyNames{
    "none", "escape", "back", "enter", "space", "backspace", "tab", "up", "down", "left", "right",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "shift", "page-up", "page-down", "home", "end"};

constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kPadNames{
    "a", "b", "x", "y", "back", "start", "lb", "rb", "up", "down", "left", "right", "lt", "rt"};

// Only `a` is lowered, so the table name passed as `b` must already be lower case.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "none";
}

std::optional<KeyCode> KeyByName(std::string_view name) {
    // Starts at 1 so that "none" gives nullopt, not KeyCode::None.
    for (size_t i = 1; i < kKeyNames.size(); ++i) {
        if (SameName(name, kKeyNames[i])) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

std::string_view PadButtonName(PadButton button) {
    const auto i = static_cast<size_t>(button);
    return i < kPadNames.size() ? kPadNames[i] : "none";
}

std::optional<PadButton> PadButtonByName(std::string_view name) {
    for (size_t i = 0; i < kPadNames.size(); ++i) {
        if (SameName(name, kPadNames[i])) return static_cast<PadButton>(i);
    }
    return std::nullopt;
}

}  // namespace eng
