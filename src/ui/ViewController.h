// The base of every screen and popup. A view is opened and closed through one contract:
// Open brings it to the front, lays an optional dim layer directly behind it, shows it, runs
// Init and plays its entrance (none, a scale pop or a slide up from below the screen);
// Close hides it at once. Both raise their callback so that the view manager can hold the
// game's input while a view is shown.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/UIFocus.h"

namespace tenfold {

// How a view enters the screen.
enum class TweenType { None = 0, Popup = 1, Modal = 2 };

class ViewController : public eng::Component {
public:
    // Entrance timings, in seconds of game time.
    static constexpr float ENTRANCE_DELAY = 0.1f;
    static constexpr float POPUP_DURATION = 0.4f;
    static constexpr float MODAL_DURATION = 0.3f;
    static constexpr float DIM_ALPHA = 0.8f;
    static constexpr const char* DIM_NAME = "Dim";

    // Set when the view is built; code never changes them afterwards.
    TweenType tweenType = TweenType::None;
    bool awakeShow = false;  // shown when the view manager starts
    bool showDim = false;    // Open lays a dim layer behind the view

    // Raised by every Open, and by every Close that is not prevented.
    eng::Event<> onOpen;
    eng::Event<> onClose;

    bool preventClose() const { return preventClose_; }
    void SetPreventClose(bool prevent) { preventClose_ = prevent; }

    // Shows the view; every step runs again when it is already shown.
    void Open();
    // Hides the view unless preventClose is set. Closing a hidden view still runs OnClose
    // and raises onClose.
    void Close();

    // Shown: the view's object is active.
    bool IsOpen() const;
    // The dim layer of the latest Open, or null.
    eng::GameObject* dim() const { return dim_.get(); }

    // Keys and the gamepad on this view: its focus order, default button and cancel (added
    // on first use; a view's Build names its close button here).
    eng::FocusScope& focusScope();

protected:
    // Prepares the content; runs on every Open, after the view is shown.
    virtual void Init() {}
    // The entrance has ended (at once for TweenType::None).
    virtual void OnDidOpen() {}
    // The view has just been hidden.
    virtual void OnClose() {}

    void OnDestroy() override;

private:
    void DestroyDim();
    void CreateDim();
    void PlayEntrance();

    bool preventClose_ = false;
    eng::Ref<eng::GameObject> dim_;
    eng::TweenPtr entrance_;
};

}  // namespace tenfold
