// A scene of screens over the application root: the registry of views is emptied before and
// after each test, `StartViews` puts a canvas with a view manager holding every registered
// view into the scene, and the helpers run frames and tap buttons by their object names.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/AppMainFixture.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "ui/UIViewManager.h"
#include "ui/ViewRegistry.h"

namespace tenfold::testing {

class ViewSceneFixture : public AppMainFixture {
protected:
    void SetUp() override {
        AppMainFixture::SetUp();
        ViewRegistry::Clear();
    }

    void TearDown() override {
        ViewRegistry::Clear();
        AppMainFixture::TearDown();
    }

    // The canvas with the view manager; every view registered so far is built under it.
    UIViewManager* StartViews() {
        eng::GameObject* canvasObject = engine->scene().CreateObject("UICanvas");
        eng::RequireRectTransform(*canvasObject);
        canvasObject->AddComponent<eng::Canvas>();
        views = canvasObject->AddComponent<UIViewManager>();
        views->SetAppFlow(AppMain::instance());  // as the main scene hands in the root
        views->BuildRegisteredViews();
        canvas = canvasObject;
        return views;
    }

    // One frame of game time.
    void Frame() { engine->Step(1.f / 60.f); }

    // Taps the button with this object name.
    void Tap(const std::string& name) {
        eng::GameObject* object = canvas->Find(name);
        ASSERT_NE(object, nullptr) << name;
        auto* button = object->GetComponent<eng::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Raise();
    }

    UIViewManager* views = nullptr;
    eng::GameObject* canvas = nullptr;
};

}  // namespace tenfold::testing
