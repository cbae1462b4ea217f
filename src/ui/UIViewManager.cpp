/*
 * Keeps a list of wired views and turns their open and close events into Lock and UnLock calls on
 * the current game's input. Views enter the list through Register or, for those merely found below
 * the object, through CollectViews at Start; both end in Wire. Lookups by name search that list,
 * not the public view fields. Awake creates the image that Fade animates and makes this manager
 * the one the static helpers use.
 */
#include "ui/UIViewManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RenderTweens.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/UI.h"
#include "game/GameManager.h"
#include "game/IGameContinueView.h"
#include "game/IGameOverView.h"
#include "game/IGameRewardView.h"
#include "pieces/GameInput.h"
#include "ui/IAppFlow.h"
#include "ui/ViewRegistry.h"

namespace tenfold {

// Taken over by the latest manager to wake, so it can change while an older manager still exists.
UIViewManager* UIViewManager::instance_ = nullptr;

namespace {
// The fade image sorts above every view of the scene.
constexpr int GLOBAL_DIM_SORTING_ORDER = 1000;
}  // namespace

void UIViewManager::Awake() {
    CreateGlobalDim();
    instance_ = this;
    IGameScreens::SetCurrent(this);
}

void UIViewManager::Start() { CollectViews(); }

void UIViewManager::OnDestroy() {
    wired_.clear();
    // A newer manager may have taken the pointer already; the check keeps this teardown from
    // clearing it.
    if (instance_ == this) instance_ = nullptr;
    IGameScreens::Leave(this);
}

void UIViewManager::CreateGlobalDim() {
    eng::GameObject* object = engine().scene().CreateObject(GLOBAL_DIM_NAME, gameObject());
    eng::RequireRectTransform(*object).StretchToParent();
    auto* canvas = object->AddComponent<eng::Canvas>();
    // Own sorting keeps the image above the views even when an opened view moves itself to the
    // last sibling.
    canvas->overrideSorting = true;
    canvas->sortingOrder = GLOBAL_DIM_SORTING_ORDER;
    auto* image = object->AddComponent<eng::UIImage>();
    // Starts transparent so that the first fade has a colour to darken from.
    image->color = eng::Color::Clear();
    object->SetActive(false);
    globalDIM_ = object;
}

// --- views ---------------------------------------------------------------------------------

eng::Ref<ViewController>* UIViewManager::Field(std::string_view name) {
    // Paired with VIEW_NAMES by index: "store" at index 2 gives &store. A name added there needs
    // its field at the same place here, because the loop runs to VIEW_NAMES.size().
    eng::Ref<ViewController>* fields[] = {&lobby,   &option,       &store,      &reward,    &collect,
                                          &gameContinue, &gameReward, &gamePause, &gameOver,
                                          &collectToastMessage};
    for (size_t i = 0; i < VIEW_NAMES.size(); ++i) {
        if (name == VIEW_NAMES[i]) return fields[i];
    }
    return nullptr;
}

// The result points into wired_, so it is valid only until an entry is added or the list is
// cleared.
UIViewManager::Wired* UIViewManager::FindWired(const ViewController* view) {
    for (auto& w : wired_) {
        if (w.view.get() == view) return &w;
    }
    return nullptr;
}

const UIViewManager::Wired* UIViewManager::FindWired(const ViewController* view) const {
    for (const auto& w : wired_) {
        if (w.view.get() == view) return &w;
    }
    return nullptr;
}

void UIViewManager::BuildRegisteredViews() {
    // The manager's own views first, in the order of their fields; then any other name.
    std::vector<std::string> order;
    for (const char* name : VIEW_NAMES) {
        if (ViewRegistry::Has(name)) order.emplace_back(name);
    }
    for (const auto& name : ViewRegistry::Names()) {
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    }
    // The order is settled before any builder runs, so a view that a builder registers meanwhile
    // is not built in this pass.
    for (const auto& name : order) {
        if (Find(name)) continue;  // built already
        if (ViewController* view = ViewRegistry::Build(name, engine().scene(), gameObject())) {
            if (view->gameObject()->parent() != gameObject()) {
                // Views are children of the manager (its canvas).
                view->gameObject()->SetParent(gameObject());
            }
            Register(name, view);
        }
    }
    // The fade image stays above the views.
    if (eng::GameObject* dim = globalDIM_.get()) dim->SetAsLastSibling();
}

void UIViewManager::Register(const std::string& name, ViewController* view) {
    if (!view) return;
    if (eng::Ref<ViewController>* field = Field(name)) *field = view;
    // An already wired view is only renamed. Wiring it again would subscribe twice, and one Open
    // would then call Lock twice.
    if (Wired* w = FindWired(view)) {
        w->name = name;
        // A toast collected under some other object name was wired like an ordinary view; its new
        // name shows what it is, so its lock listeners are removed.
        if (name == TOAST_VIEW_NAME && w->locks) {
            StopListening(w->open);
            StopListening(w->close);
            w->open = w->close = 0;
            w->locks = false;
        }
        return;
    }
    Wire(view, name);
}

void UIViewManager::CollectViews() {
    std::vector<ViewController*> views;
    gameObject()->GetComponentsInChildren<ViewController>(views, true);
    for (ViewController* view : views) {
        // Views that came through Register are skipped and keep their registered name.
        if (!FindWired(view)) Wire(view, view->gameObject()->name());
    }
}

void UIViewManager::Wire(ViewController* view, const std::string& name) {
    Wired w;
    w.view = view;
    w.name = name;
    // Sets visibility directly instead of calling Open or Close, so Init, the entrance and the
    // events do not run. A view shown by awakeShow therefore does not lock the input.
    view->gameObject()->SetActive(view->awakeShow);
    // Both names are tested because CollectViews passes the object's name while Register passes
    // the view's registered name.
    const bool toast = view->gameObject()->name() == TOAST_OBJECT_NAME || name == TOAST_VIEW_NAME;
    if (!toast) {
        w.open = Listen(view->onOpen, [this] { OnOpenView(); });
        w.close = Listen(view->onClose, [this] { OnCloseView(); });
        w.locks = true;
    }
    wired_.push_back(std::move(w));
}

ViewController* UIViewManager::Find(std::string_view name) const {
    for (const auto& w : wired_) {
        // Entries whose reference is empty are passed over, so a later live view of the same name
        // can still be found.
        if (w.name == name && w.view) return w.view.get();
    }
    return nullptr;
}

bool UIViewManager::Open(std::string_view name) {
    ViewController* view = Find(name);
    if (!view) return false;
    view->Open();
    return true;
}

// True means that the view was found, not that it is hidden: preventClose can keep it open.
bool UIViewManager::Close(std::string_view name) {
    ViewController* view = Find(name);
    if (!view) return false;
    view->Close();
    return true;
}

bool UIViewManager::IsOpen(std::string_view name) const {
    const ViewController* view = Find(name);
    // Stricter than ViewController::IsOpen, which looks at the object alone: a view below an
    // inactive parent counts as closed here.
    return view && view->gameObject()->activeInHierarchy();
}

std::vector<std::string> UIViewManager::OpenViews() const {
    std::vector<std::string> names;
    // Depth first in child order is the drawing order of the canvas.
    std::function<void(const eng::GameObject*)> visit = [&](const eng::GameObject* object) {
        // A hidden object ends its whole branch, so an active view nested in a hidden one is not
        // listed.
        if (!object->activeSelf() || object->isDestroyed()) return;
        for (const auto& c : object->components()) {
            auto* view = dynamic_cast<const ViewController*>(c.get());
            if (!view) continue;
            if (const Wired* w = FindWired(view)) names.push_back(w->name);
        }
        for (const auto& child : object->children()) visit(child.get());
    };
    for (const auto& child : gameObject()->children()) visit(child.get());
    return names;
}

// --- input lock ------------------------------------------------------------------------------

IAppFlow* UIViewManager::AppFlowOf(const eng::Component& from) {
    const eng::GameObject* object = from.gameObject();
    const UIViewManager* views = object ? object->GetComponentInParent<UIViewManager>() : nullptr;
    // The nearest manager above comes first, so a screen reaches its own manager's flow even when
    // instance_ is another one.
    if (views && views->appFlow_) return views->appFlow_;
    return CurrentAppFlow();
}

GameInput* UIViewManager::CurrentGameInput() {
    IAppFlow* app = CurrentAppFlow();
    eng::GameObject* game = app ? app->currentGame() : nullptr;
    // Looked up at each call, so no pointer is kept from one game to the next.
    return game ? game->GetComponentInChildren<GameInput>(true) : nullptr;
}

// Runs for each Open, even of a view already shown: two Opens in a row make two Lock calls.
void UIViewManager::OnOpenView() {
    if (GameInput* input = CurrentGameInput()) input->Lock();
}

void UIViewManager::OnCloseView() {
    // A finished game keeps its input held: a screen closed over it (the store opened from the
    // game-over popup, a reward popup left open behind the declined offer) gives nothing back.
    const GameManager* session = GameManager::instance();
    if (session && session->gameOver()) return;
    if (GameInput* input = CurrentGameInput()) input->UnLock();
}

// --- fade ------------------------------------------------------------------------------------

void UIViewManager::Fade(float time, std::function<void()> onComplete) {
    eng::GameObject* object = globalDIM_.get();
    auto* image = object ? object->GetComponent<eng::UIImage>() : nullptr;
    // With nothing to fade, the callback runs before Fade returns, so a transition still goes
    // ahead.
    if (!image) {
        if (onComplete) onComplete();
        return;
    }
    // A fade-out still running would pull against the new colour and hide the image midway.
    eng::tween::Kill(image);
    object->SetActive(true);
    eng::tween::ColorGraphic(image, eng::Color::Black(), FADE_TWEEN_TIME);

    eng::Ref<eng::UIImage> target(image);
    // The wait starts together with the darkening, not after it. With time = 0.5 the screen is
    // black at 0.3 s, the callback runs at 0.5 s and the image is clear at 0.8 s; a time below 0.3
    // runs the callback before full black.
    eng::Sequence(this)
        .Wait(time)
        .Then([target, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
            // The callback may have replaced the scene, and this image with it.
            eng::UIImage* dim = target.get();
            if (!dim || dim->gameObject()->isDestroyed()) return;
            // Held as a reference because the object may be gone by the time the tween ends.
            eng::Ref<eng::GameObject> dimObject(dim->gameObject());
            eng::tween::ColorGraphic(dim, eng::Color::Clear(), FADE_TWEEN_TIME)->OnComplete([dimObject] {
                if (eng::GameObject* o = dimObject.get()) o->SetActive(false);
            });
        })
        .Start(engine());
}

// Null both when no view has the name and when the view does not implement the interface.
IGameContinueView* UIViewManager::ContinueView(std::string_view name) const { return Get<IGameContinueView>(name); }
IGameRewardView* UIViewManager::RewardView(std::string_view name) const { return Get<IGameRewardView>(name); }
IGameOverView* UIViewManager::GameOverView(std::string_view name) const { return Get<IGameOverView>(name); }

}  // namespace tenfold
