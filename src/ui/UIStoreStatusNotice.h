// A small notice over the lobby that tells the player when their progress cannot be saved on
// this device, or when saved progress was damaged and the game started fresh (the preference
// store's status), or else, once, the text of a daily reminder that came due while the game was
// closed with nothing on the desktop to show it. The store's part follows the store for the
// whole run: it shows on the lobby's first frame when the store has something to say, and
// whenever the store's state changes later (writes start failing, or work again); closing it
// hides it until the state changes. It does not hold the game's input: the lobby works
// around it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace eng {
class GameObject;
class PreferenceStore;
class UIText;
}  // namespace eng

namespace tenfold {

class UIStoreStatusNotice : public eng::Component {
public:
    static constexpr const char* OBJECT_NAME = "StoreStatusNotice";
    // Object name of the close button, as automation taps it.
    static constexpr const char* CLOSE_BUTTON = "lobby.storeNotice.close";
    // String-table ids of the two texts.
    static constexpr const char* UNSAVED_TEXT = "store_status_unsaved";
    static constexpr const char* RECOVERED_TEXT = "store_status_recovered";

    // The text the store's state calls for: none while all is well (no status message),
    // the unsaved text while progress is not reaching the device, else the recovered text.
    static std::string TextIdFor(const eng::PreferenceStore& prefs);

    // Builds the notice, hidden, as the last (front-most) child of `parent`.
    static UIStoreStatusNotice* Build(eng::GameObject* parent);

    // Brings the notice in line with the store: shows it (and logs the store's message) when
    // the store has something to say that was not closed, hides it otherwise; whether it is
    // shown.
    bool ShowIfNeeded();
    // Otherwise it tells of a reminder missed while the game was closed (its text), once.
    bool ShowMissedReminder();
    void OnClickClose();
    bool isShown() const;
    const std::string& textId() const { return textId_; }

    eng::Ref<eng::GameObject> panel;
    eng::Ref<eng::UIText> text;

protected:
    void Start() override;
    void Update() override;

private:
    static const char* IdFor(const eng::PreferenceStore& prefs);

    std::string textId_;
    bool closed_ = false;
};

}  // namespace tenfold
