#include "ui/UIButtonClickSE.h"

#include "content/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/UIWidgets.h"

namespace tenfold {

void UIButtonClickSE::Start() {
    auto* trigger = gameObject()->AddComponent<eng::EventTrigger>();
    trigger->AddListener(eng::PointerEventType::PointerClick, [](eng::PointerEventData&) {
        // The sound manager stays silent when sound effects are switched off.
        if (SoundManager* sound = SoundManager::instance()) sound->ButtonClick();
    });
}

}  // namespace tenfold
