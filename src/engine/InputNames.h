// Names of keys and gamepad buttons as scripts, logs and the controls card write them:
// "enter", "escape", "tab", "page-up", "a" ... for keys; "a", "b", "start", "lb", "up" ... for
// gamepad buttons. Names are lower case; reading them ignores case.
#pragma once

#include <optional>
#include <string_view>

#include "engine/Input.h"

namespace eng {

std::string_view KeyName(KeyCode key);
std::optional<KeyCode> KeyByName(std::string_view name);

std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonByName(std::string_view name);

}  // namespace eng
