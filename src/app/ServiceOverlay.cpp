/*
 * Builds the common frame of the full-screen service views: a canvas with a backdrop, a header
 * band with title and close button, and a scrolling list below the band. Create comes first, and
 * AddList then adds the list to the root it returns. Child objects are named after the root plus a
 * suffix, and AddList and CloseButton find their parts by those names, so renaming the root
 * afterwards breaks the lookups.
 */
#include "app/ServiceOverlay.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/UI.h"
#include "engine/UIFocus.h"
#include "engine/UIWidgets.h"
#include "ui/UIKit.h"

namespace tenfold {

eng::GameObject* ServiceOverlay::Create(eng::Engine& engine, const std::string& name, const std::string& titleId,
                                        const std::string& background, std::function<void()> onClose) {
    eng::GameObject* root = engine.scene().CreateObject(name);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingOrder = SORTING_ORDER;
    canvas->referenceResolution = CANVAS_SIZE;
    // Weighs screen width and height equally when scaling.
    canvas->matchWidthOrHeight = 0.5f;

    eng::GameObject* back = engine.scene().CreateObject(name + ".backdrop", root);
    eng::RequireRectTransform(*back).StretchToParent();
    auto* image = back->AddComponent<eng::UIImage>(background);
    image->raycastTarget = true;  // catches every touch

    eng::GameObject* header = UIKit::Node(root, name + ".header", {0.f, -HEADER_HEIGHT * 0.5f}, {0.f, HEADER_HEIGHT});
    auto* headerRect = header->GetComponent<eng::RectTransform>();
    // Anchored across the top edge, the band follows the parent's width; its own size therefore
    // adds 0 to the width and sets only the height.
    headerRect->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    headerRect->sizeDelta = {0.f, HEADER_HEIGHT};
    header->AddComponent<eng::UIImage>("Img/UI/Header_Band")->raycastTarget = true;
    UIKit::Title(header, titleId, {0.f, -20.f})->gameObject()->SetName(name + ".title");
    // The click feedback comes before the callback, which may destroy the overlay this button
    // belongs to. Without a callback the button only clicks.
    eng::Button* close = UIKit::CloseButton(header, name + ".close", [close = std::move(onClose)] {
        UIKit::Click();
        if (close) close();
    });
    // Inside the band, halfway down, as on the collection (the popups' corner place would
    // hang it over the screen's edge).
    close->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition = {-110.f, -HEADER_HEIGHT * 0.5f};
    // Escape and the pad's B close it like its close button.
    root->AddComponent<eng::FocusScope>()->cancelButton = close->gameObject();
    return root;
}

eng::GameObject* ServiceOverlay::AddList(eng::GameObject* overlay, float contentHeight) {
    eng::GameObject* viewport = UIKit::StretchNode(overlay, overlay->name() + ".list");
    auto* viewRect = viewport->GetComponent<eng::RectTransform>();
    // Shrinking by the band's height and moving down by half of it lowers only the top edge. For a
    // band 200 high, the top drops by 100 + 100 while the bottom rises by 100 and drops by 100.
    viewRect->sizeDelta = {0.f, -HEADER_HEIGHT};
    viewRect->anchoredPosition = {0.f, -HEADER_HEIGHT * 0.5f};
    auto* hit = viewport->AddComponent<eng::UIImage>();
    hit->color = eng::Color{1.f, 1.f, 1.f, 0.f};  // catches drags between the rows
    viewport->AddComponent<eng::RectMask2D>();  // rows scrolled under the band are cut off
    auto* scroll = viewport->AddComponent<eng::ScrollRect>();
    const float height = contentHeight + LIST_PADDING * 2.f;
    // Hung from the viewport's top edge with its centre half its height below, so the list starts
    // at its first row. Callers place rows relative to this centre.
    eng::GameObject* content = UIKit::Node(viewport, overlay->name() + ".rows", {0.f, -height * 0.5f},
                                           {CANVAS_SIZE.x, height});
    auto* contentRect = content->GetComponent<eng::RectTransform>();
    contentRect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    scroll->content = contentRect;
    // The header stays above the list it covers.
    if (eng::GameObject* header = overlay->Find(overlay->name() + ".header")) header->SetAsLastSibling();
    return content;
}

eng::UIText* ServiceOverlay::AddText(eng::GameObject* overlay, const std::string& name, const std::string& text,
                                     eng::Vec2 position, float fontSize, eng::Color color) {
    eng::GameObject* o = overlay->scene().CreateObject(name, overlay);
    auto& rect = eng::RequireRectTransform(*o);
    rect.anchoredPosition = position;
    // Leaves 40 units free on each side when centred, and makes the box 1.6 times the font size
    // high: 80 for a size of 50.
    rect.sizeDelta = {CANVAS_SIZE.x - 80.f, fontSize * 1.6f};
    auto* label = o->AddComponent<eng::UIText>(text);
    label->font = FONT;
    label->fontSize = fontSize;
    label->color = color;
    // Lets touches pass through the text to what lies behind it.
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
    // A null overlay gives null, so the result of a screen that did not open can be passed
    // straight in.
    return overlay ? overlay->Find(overlay->name() + ".close") : nullptr;
}

}  // namespace tenfold
