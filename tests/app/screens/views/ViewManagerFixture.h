// A scene with the application root, a game session whose input router the view manager
// locks, and a view manager with two views and the collection toast.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppMainFixture.h"
#include "engine/UI.h"
#include "pieces/GameInput.h"
#include "ui/UIViewManager.h"
#include "ui/ViewController.h"
#include "ui/ViewRegistry.h"

namespace tenfold::testing {

// A view that writes down its steps and when its entrance ended.
class RecordingView : public ViewController {
public:
    // Holds the overridden steps and the raised callbacks in one list, so a test can compare their
    // order. Overrides start with a capital, as in OnClose, and callbacks do not, as in onClose.
    std::vector<std::string> steps;
    // Engine time of the last OnDidOpen; it stays negative until an entrance has ended.
    double didOpenAt = -1.0;
    int inits = 0;

protected:
    void Init() override {
        ++inits;
        steps.push_back("Init");
    }
    void OnDidOpen() override {
        didOpenAt = engine().time().time;
        steps.push_back("OnDidOpen");
    }
    void OnClose() override { steps.push_back("OnClose"); }
};

class ViewManagerFixture : public AppMainFixture {
protected:
    // The root and the canvas come before the manager, and SetAppFlow before the views, so the
    // views are registered with a manager that is already wired.
    void SetUp() override {
        AppMainFixture::SetUp();
        ViewRegistry::Clear();
        root = StartRoot();
        eng::GameObject* canvasObject = engine->scene().CreateObject("UICanvas");
        eng::RequireRectTransform(*canvasObject);
        canvasObject->AddComponent<eng::Canvas>();
        views = canvasObject->AddComponent<UIViewManager>();
        views->SetAppFlow(root);
        canvas = canvasObject;
        a = AddView("option", "Option");
        b = AddView("store", "Store");
        // Just the store view has a dim layer, so the tests can compare a view with one and a view
        // without.
        b->showDim = true;
        toast = AddView("collectToastMessage", "CollectToastMessage");
    }

    void TearDown() override {
        ViewRegistry::Clear();
        AppMainFixture::TearDown();
    }

    // The recorder subscribes before Register. The lambdas keep a plain pointer to the view, which
    // is fine as they live in that view's own callbacks.
    RecordingView* AddView(const std::string& name, const std::string& objectName) {
        auto* view = engine->scene().CreateObject(objectName, canvas)->AddComponent<RecordingView>();
        view->onOpen.Subscribe([view] { view->steps.push_back("onOpen"); });
        view->onClose.Subscribe([view] { view->steps.push_back("onClose"); });
        views->Register(name, view);
        return view;
    }

    GameInput* StartGame() {
        // The input router is found through the running game, so the game has to exist before the
        // lookup below.
        root->CreateGame();
        GameInput* input = UIViewManager::CurrentGameInput();
        EXPECT_NE(input, nullptr);
        return input;
    }

    int DimCount() const {
        int n = 0;
        // Looks at direct children of the canvas and skips those marked destroyed but still
        // listed.
        for (const auto& child : canvas->children()) n += child->name() == "Dim" && !child->isDestroyed();
        return n;
    }

    AppMain* root = nullptr;
    UIViewManager* views = nullptr;
    eng::GameObject* canvas = nullptr;
    RecordingView* a = nullptr;
    RecordingView* b = nullptr;
    RecordingView* toast = nullptr;
};

}  // namespace tenfold::testing
