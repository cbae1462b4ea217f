#include "app/ServiceOverlay.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"

namespace tenfold {

eng::GameObject* ServiceOverlay::Create(eng::Engine& engine, const std::string& name, const std::string& title,
                                        eng::Color backdrop, std::function<void()> onClose) {
    eng::GameObject* root = engine.scene().CreateObject(name);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingOrder = SORTING_ORDER;
    canvas->referenceResolution = CANVAS_SIZE;
    canvas->matchWidthOrHeight = 0.5f;

    eng::GameObject* back = engine.scene().CreateObject(name + ".backdrop", root);
    eng::RequireRectTransform(*back).StretchToParent();
    back->AddComponent<eng::UIImage>()->color = backdrop;  // catches every touch

    AddText(root, name + ".title", title, {0.f, CANVAS_SIZE.y / 2.f - 160.f}, 72.f);

    eng::GameObject* close = AddPanel(root, name + ".close",
                                      {CANVAS_SIZE.x / 2.f - CLOSE_SIZE, CANVAS_SIZE.y / 2.f - CLOSE_SIZE},
                                      {CLOSE_SIZE, CLOSE_SIZE}, {0.15f, 0.15f, 0.15f, 0.9f});
    close->AddComponent<eng::Button>(std::move(onClose));
    AddText(close, name + ".close.label", "X", {}, 72.f)->raycastTarget = false;
    return root;
}

eng::UIText* ServiceOverlay::AddText(eng::GameObject* overlay, const std::string& name, const std::string& text,
                                     eng::Vec2 position, float fontSize, eng::Color color) {
    eng::GameObject* o = overlay->scene().CreateObject(name, overlay);
    auto& rect = eng::RequireRectTransform(*o);
    rect.anchoredPosition = position;
    rect.sizeDelta = {CANVAS_SIZE.x - 80.f, fontSize * 1.6f};
    auto* label = o->AddComponent<eng::UIText>(text);
    label->font = FONT;
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

eng::GameObject* ServiceOverlay::AddPanel(eng::GameObject* parent, const std::string& name, eng::Vec2 position,
                                          eng::Vec2 size, eng::Color color) {
    eng::GameObject* o = parent->scene().CreateObject(name, parent);
    auto& rect = eng::RequireRectTransform(*o);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    o->AddComponent<eng::UIImage>()->color = color;
    return o;
}

eng::GameObject* ServiceOverlay::CloseButton(eng::GameObject* overlay) {
    return overlay ? overlay->Find(overlay->name() + ".close") : nullptr;
}

}  // namespace tenfold
