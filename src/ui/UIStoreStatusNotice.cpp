#include "ui/UIStoreStatusNotice.h"

#include "content/StringTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/IAppFlow.h"
#include "ui/UIKit.h"
#include "ui/UIViewManager.h"

namespace tenfold {

namespace {
// Across the top of the design canvas, above the lobby's title once it has dropped in (its
// plate tops out at y = 685), clear of the top edge of the shortest phones (y = 960).
constexpr eng::Vec2 NOTICE_POS{0.f, 825.f};
constexpr eng::Vec2 NOTICE_SIZE{1000.f, 230.f};
constexpr eng::Vec2 TEXT_SIZE{820.f, 170.f};
constexpr float TEXT_SIZE_PT = 38.f;
}  // namespace

const char* UIStoreStatusNotice::IdFor(const eng::PreferenceStore& prefs) {
    if (prefs.statusMessage().empty()) return "";
    return prefs.IsPersistent() ? RECOVERED_TEXT : UNSAVED_TEXT;
}

std::string UIStoreStatusNotice::TextIdFor(const eng::PreferenceStore& prefs) { return IdFor(prefs); }

UIStoreStatusNotice* UIStoreStatusNotice::Build(eng::GameObject* parent) {
    eng::GameObject* root = UIKit::Node(parent, OBJECT_NAME, NOTICE_POS, NOTICE_SIZE);
    auto* notice = root->AddComponent<UIStoreStatusNotice>();
    eng::GameObject* body = UIKit::Panel(root, "Panel", {}, NOTICE_SIZE);
    notice->panel = body;
    eng::UIText* label = UIKit::Text(body, "Text", "", {-40.f, 0.f}, TEXT_SIZE, TEXT_SIZE_PT, UIKit::TEXT_DARK);
    notice->text = label;
    UIKit::CloseButton(body, CLOSE_BUTTON, [notice] { notice->OnClickClose(); });
    body->SetActive(false);
    return notice;
}

void UIStoreStatusNotice::Start() {
    if (!ShowIfNeeded()) ShowMissedReminder();
}

bool UIStoreStatusNotice::ShowMissedReminder() {
    if (closed_) return false;
    IAppFlow* app = UIViewManager::AppFlowOf(*this);
    const std::string missed = app ? app->TakeMissedReminder() : std::string();
    if (missed.empty()) return false;
    textId_.clear();
    if (eng::UIText* label = text.get()) label->text = missed;
    if (eng::GameObject* body = panel.get()) body->SetActive(true);
    return true;
}

// The store's state can change at any write (a full disk, a lock, space again): checked
// every frame the lobby shows, which costs two reads.
void UIStoreStatusNotice::Update() {
    if (textId_ != IdFor(engine().prefs())) ShowIfNeeded();
}

bool UIStoreStatusNotice::ShowIfNeeded() {
    eng::PreferenceStore& prefs = engine().prefs();
    const char* id = IdFor(prefs);
    const bool changed = textId_ != id;
    if (changed) {
        textId_ = id;
        closed_ = false;  // a new state is news, even after the player closed the last one
    }
    eng::GameObject* body = panel.get();
    if (textId_.empty() || closed_) {
        if (body) body->SetActive(false);
        return false;
    }
    // The panel may show a missed reminder's text: the store's news replaces it.
    if (body && (changed || !body->activeSelf())) {
        eng::log::Warning("store status shown to the player (" + textId_ + "): " + prefs.statusMessage());
        if (eng::UIText* label = text.get()) label->text = StringTable::Get(textId_);
        body->SetActive(true);
    }
    return true;
}

void UIStoreStatusNotice::OnClickClose() {
    UIKit::Click();
    closed_ = true;
    if (eng::GameObject* body = panel.get()) body->SetActive(false);
}

bool UIStoreStatusNotice::isShown() const {
    const eng::GameObject* body = panel.get();
    return body && body->activeInHierarchy();
}

}  // namespace tenfold
