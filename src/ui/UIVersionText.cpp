/*
 * Writes the version string once, at start, into its object's text component, and does nothing if
 * there is none.
 */
#include "ui/UIVersionText.h"

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace tenfold {

std::string UIVersionText::VersionText() { return std::string(VERSION) + "_" + std::to_string(BUILD_NUMBER); }

void UIVersionText::Start() {
    if (auto* text = gameObject()->GetComponent<eng::UIText>()) text->text = VersionText();
}

}  // namespace tenfold
