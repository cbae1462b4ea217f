/*
 * Looks up stringId once at start; an object without a UIText is left alone.
 */
#include "content/UILocalize.h"

#include "content/StringTable.h"
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace tenfold {

void UILocalize::Start() {
    if (auto* text = gameObject()->GetComponent<eng::UIText>()) text->text = StringTable::Get(stringId);
}

}  // namespace tenfold
