// Tweens of the rendering data: sprite and UI colours and opacity, opacity groups and image
// fill amounts. Each tween targets the component it changes, so it ends quietly when that
// component (or its object) is destroyed.
#pragma once

#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace eng::tween {

inline TweenPtr FadeSprite(SpriteRenderer* sr, float alpha, float duration) { return Fade(sr, alpha, duration); }
inline TweenPtr ColorSprite(SpriteRenderer* sr, Color color, float duration) { return ColorTo(sr, color, duration); }

inline TweenPtr FadeGraphic(Graphic* graphic, float alpha, float duration) { return Fade(graphic, alpha, duration); }
inline TweenPtr ColorGraphic(Graphic* graphic, Color color, float duration) {
    return ColorTo(graphic, color, duration);
}

inline TweenPtr FadeGroup(CanvasGroup* group, float alpha, float duration) {
    if (!group) return Ended();
    return To<float>(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration);
}

inline TweenPtr FillAmount(UIImage* image, float amount, float duration) {
    if (!image) return Ended();
    return To<float>(
        image, [image] { return image->fillAmount; }, [image](float f) { image->SetFillAmount(f); }, amount,
        duration);
}

}  // namespace eng::tween
