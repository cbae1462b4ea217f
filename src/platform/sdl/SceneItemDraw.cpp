// Drawing one item of the frame's draw list (SceneRenderer): its quad in output pixels with
// the box it covers, textures tinted and flipped, polygons and the fill shapes of filled
// images, and texts laid out through the fallback-chain text renderer.
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/Log.h"

namespace eng {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

// Point on the border of the unit square seen from its centre at `degrees` (0 = right, CCW).
Vec2 SquareBorder(float degrees) {
    const float r = degrees * SceneRenderer::kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

// SDL places whole pixels and its turning widens a little: boxes grow by this much.
constexpr float kBoxSlack = 2.f;

}  // namespace

std::vector<Vec2> SceneRenderer::FillPolygon(FillMethod method, int origin, float amount, bool clockwise) {
    std::vector<Vec2> points;
    FillPolygon(method, origin, amount, clockwise, points);
    return points;
}

void SceneRenderer::FillPolygon(FillMethod method, int origin, float amount, bool clockwise,
                                std::vector<Vec2>& points) {
    points.clear();
    const float a = Clamp01(amount);
    if (a <= 0.f) return;
    if (method == FillMethod::Horizontal) {
        const float u0 = origin == FillOriginRight ? 1.f - a : 0.f;
        const float u1 = origin == FillOriginRight ? 1.f : a;
        points.assign({{u0, 0.f}, {u1, 0.f}, {u1, 1.f}, {u0, 1.f}});
        return;
    }
    if (method == FillMethod::Vertical) {
        const float v0 = origin == FillOriginTop ? 1.f - a : 0.f;
        const float v1 = origin == FillOriginTop ? 1.f : a;
        points.assign({{0.f, v0}, {1.f, v0}, {1.f, v1}, {0.f, v1}});
        return;
    }
    // Radial: a fan around the centre, from the origin side, sweeping a * 360 degrees.
    static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = a * 360.f;
    const float dir = clockwise ? -1.f : 1.f;
    points.push_back({0.5f, 0.5f});
    points.push_back(SquareBorder(start));
    // Every corner crossed on the way, then the end.
    std::array<float, 8> crossings{};
    size_t count = 0;
    for (int k = 0; k < 8; ++k) {
        // Corners sit at 45 + 90 n degrees; measure them along the sweep direction.
        const float cornerAngle = 45.f + 90.f * static_cast<float>(k);
        float along = std::fmod((cornerAngle - start) * dir + 720.f, 360.f);
        if (along > 0.f && along < sweep &&
            std::find(crossings.begin(), crossings.begin() + static_cast<ptrdiff_t>(count), along) ==
                crossings.begin() + static_cast<ptrdiff_t>(count)) {
            crossings[count++] = along;
        }
    }
    std::sort(crossings.begin(), crossings.begin() + static_cast<ptrdiff_t>(count));
    for (size_t i = 0; i < count; ++i) points.push_back(SquareBorder(start + dir * crossings[i]));
    points.push_back(SquareBorder(start + dir * sweep));
}

void SceneRenderer::DrawItemNow(const DrawItem& item) {
    if (!item.clipped) {
        DrawItemUnclipped(item, ToOutput(item));
        return;
    }
    const SDL_Rect mask = ClipToOutput(item);
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&mask, &gameClip_, &shown)) return;
    SDL_RenderSetClipRect(renderer_, &shown);
    DrawItemUnclipped(item, ToOutput(item));
    SDL_RenderSetClipRect(renderer_, &gameClip_);
}

SceneRenderer::Box SceneRenderer::DrawnBox(const DrawItem& item, const Quad& quad) {
    Box box;
    bool any = false;
    const auto add = [&](const Quad& q) {
        const float r = q.rotation * kDegToRad;
        const float c = std::fabs(std::cos(r));
        const float s = std::fabs(std::sin(r));
        const float ex = (c * std::fabs(q.size.x) + s * std::fabs(q.size.y)) * 0.5f + kBoxSlack;
        const float ey = (s * std::fabs(q.size.x) + c * std::fabs(q.size.y)) * 0.5f + kBoxSlack;
        const Box b{q.center.x - ex, q.center.y - ey, q.center.x + ex, q.center.y + ey};
        box = any ? Box{std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)}
                  : b;
        any = true;
    };
    add(quad);
    TextLayout layout;
    if (item.kind == DrawKind::Text && LayoutText(item, quad, layout)) {
        for (int i = 0; i < layout.count; ++i) add(layout.parts[static_cast<size_t>(i)].quad);
    }
    if (item.clipped) {
        const SDL_Rect mask = ClipToOutput(item);
        box.x0 = std::max(box.x0, static_cast<float>(mask.x));
        box.y0 = std::max(box.y0, static_cast<float>(mask.y));
        box.x1 = std::min(box.x1, static_cast<float>(mask.x + mask.w));
        box.y1 = std::min(box.y1, static_cast<float>(mask.y + mask.h));
    }
    return box;
}

void SceneRenderer::DrawItemUnclipped(const DrawItem& item, const Quad& quad) {
    if (item.color.a <= 0.f) return;
    if (std::fabs(quad.size.x) < 0.5f || std::fabs(quad.size.y) < 0.5f) return;
    ++itemsDrawn_;

    if (item.kind == DrawKind::Text) {
        DrawText(item, quad);
        return;
    }
    SDL_Texture* texture = nullptr;
    const bool hasSprite = item.sprite && !item.sprite->empty();
    if (hasSprite) {
        const int w = static_cast<int>(std::ceil(std::fabs(quad.size.x)));
        const int h = static_cast<int>(std::ceil(std::fabs(quad.size.y)));
        texture = textures_.Get(*item.sprite, w, h);
        if (!texture) return;  // missing art draws nothing (logged once by the cache)
    }

    Quad shown = quad;
    if (item.kind == DrawKind::Image && item.preserveAspect && texture) {
        int tw = 0;
        int th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        if (tw > 0 && th > 0) {
            const float art = static_cast<float>(tw) / static_cast<float>(th);
            const float box = quad.size.x / quad.size.y;
            if (art > box) {
                shown.size.y = quad.size.x / art;
            } else {
                shown.size.x = quad.size.y * art;
            }
        }
    }

    if (item.kind == DrawKind::Image && item.imageType == ImageType::Filled && item.fillAmount < 1.f) {
        FillPolygon(item.fillMethod, item.fillOrigin, item.fillAmount, item.fillClockwise, polygon_);
        if (!polygon_.empty()) {
            DrawPolygon(texture, shown, polygon_, item.fillMethod == FillMethod::Radial360, item.color, item.flipX,
                        item.flipY);
        }
        return;
    }
    if (!texture) {
        static constexpr std::array<Vec2, 4> kWhole{{{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}};
        DrawPolygon(nullptr, shown, kWhole, false, item.color, false, false);
        return;
    }
    DrawTexture(texture, shown, item.color, item.flipX, item.flipY);
}

void SceneRenderer::DrawTexture(SDL_Texture* texture, const Quad& quad, Color color, bool flipX, bool flipY) {
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    const SDL_FRect dst{quad.center.x - quad.size.x * 0.5f, quad.center.y - quad.size.y * 0.5f, quad.size.x,
                        quad.size.y};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    CountFill(std::min(dst.x, dst.x + dst.w), std::min(dst.y, dst.y + dst.h), std::fabs(dst.w), std::fabs(dst.h));
    if (quad.rotation == 0.f && flip == 0) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    } else {
        // SDL turns clockwise on screen; our angles are counter-clockwise as seen.
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -quad.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

void SceneRenderer::DrawPolygon(SDL_Texture* texture, const Quad& quad, std::span<const Vec2> uv, bool fan,
                                Color color, bool flipX, bool flipY) {
    const float r = quad.rotation * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    const SDL_Color tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    vertices_.clear();
    indices_.clear();
    for (const Vec2& p : uv) {
        const float lx = (p.x - 0.5f) * quad.size.x;
        const float ly = (p.y - 0.5f) * quad.size.y;  // y up
        const float rx = lx * c - ly * s;
        const float ry = lx * s + ly * c;
        SDL_Vertex v;
        v.position = SDL_FPoint{quad.center.x + rx, quad.center.y - ry};
        v.color = tint;
        v.tex_coord = SDL_FPoint{flipX ? 1.f - p.x : p.x, flipY ? p.y : 1.f - p.y};
        vertices_.push_back(v);
    }
    const int n = static_cast<int>(vertices_.size());
    if (n < 3) return;
    {
        float x0 = vertices_[0].position.x, x1 = x0, y0 = vertices_[0].position.y, y1 = y0;
        for (const SDL_Vertex& v : vertices_) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        CountFill(x0, y0, x1 - x0, y1 - y0);
    }
    // A clipped quad is convex and a radial fill is a fan around the centre: both
    // triangulate around their first point.
    (void)fan;
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), n, indices_.data(), static_cast<int>(indices_.size()));
}

void SceneRenderer::DrawText(const DrawItem& item, const Quad& quad) {
    TextLayout layout;
    if (!LayoutText(item, quad, layout)) return;
    for (int i = 0; i < layout.count; ++i) {
        const TextPart& part = layout.parts[static_cast<size_t>(i)];
        DrawTexture(part.texture, part.quad, part.color, false, false);
    }
}

bool SceneRenderer::LayoutText(const DrawItem& item, const Quad& quad, TextLayout& layout) {
    layout.count = 0;
    const UIText* text = item.text;
    if (!text || text->text.empty()) return false;
    const float pixelsPerUnit = item.space == DrawSpace::World ? world_.scale : 1.f;
    const int pixelSize = static_cast<int>(std::lround(item.fontSize * pixelsPerUnit));
    if (pixelSize <= 0) return false;
    const TextRenderer::Rendered r = texts_.Render(text->text, text->font, pixelSize, text->bold);
    if (!r.texture) return false;
    const auto add = [&layout](SDL_Texture* texture, const Quad& q, Color color) {
        layout.parts[static_cast<size_t>(layout.count++)] = TextPart{texture, q, color};
    };

    // Shrink to the width of the box when the text would overflow it.
    float w = static_cast<float>(r.width);
    float h = static_cast<float>(r.height);
    const float boxW = std::fabs(quad.size.x);
    const float boxH = std::fabs(quad.size.y);
    if (w > boxW && boxW > 0.f) {
        h *= boxW / w;
        w = boxW;
    }
    const int col = static_cast<int>(text->alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text->alignment) / 3;  // upper, middle, lower
    // Offset of the text's centre from the box's centre, before rotation (screen y down).
    const float dx = col == 0 ? -(boxW - w) * 0.5f : (col == 2 ? (boxW - w) * 0.5f : 0.f);
    const float dy = row == 0 ? -(boxH - h) * 0.5f : (row == 2 ? (boxH - h) * 0.5f : 0.f);
    const float rad = quad.rotation * kDegToRad;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    // Turn the offset with the box (counter-clockwise as seen, in y-down coordinates).
    const Vec2 offset{dx * c + dy * s, -dx * s + dy * c};

    Quad shown{quad.center + offset, {w, h}, quad.rotation};
    // Outline and shadow are measured in the label's own units, like its size, so they grow
    // and shrink with the letters (the canvas's scale, the object's, a pressed look's).
    const float unit = item.fontSize * pixelsPerUnit / text->fontSize;
    if (text->shadow) {
        Quad shadow = shown;
        shadow.center = shadow.center + Vec2{text->shadowOffset.x * unit, -text->shadowOffset.y * unit};
        Color sc = text->shadowColor;
        sc.a *= item.color.a;
        add(r.texture, shadow, sc);
    }
    if (text->outline && text->outlineWidth > 0.f) {
        // The outline is the text moved around itself, drawn as one prepared texture.
        // At least a pixel wide: a small outlined label stays outlined.
        const int radius = std::max(1, static_cast<int>(std::lround(text->outlineWidth * unit)));
        const TextRenderer::Rendered ring =
            texts_.RenderOutline(text->text, text->font, pixelSize, text->bold, radius);
        if (ring.texture) {
            const float k = w / static_cast<float>(r.width);
            Quad around = shown;
            around.size = {static_cast<float>(ring.width) * k, static_cast<float>(ring.height) * k};
            Color oc = text->outlineColor;
            oc.a *= item.color.a;
            add(ring.texture, around, oc);
        }
    }
    add(r.texture, shown, item.color);
    return true;
}


}  // namespace eng
