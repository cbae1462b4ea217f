#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/UI.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

// Point on the border of the unit square seen from its centre at `degrees` (0 = right, CCW).
Vec2 SquareBorder(float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Resources& resources)
    : renderer_(renderer),
      resources_(resources),
      textures_(renderer, [&resources](const std::string& path) { return resources.ResolveSprite(path); }),
      texts_(renderer, [&resources](const std::string& font) { return resources.LoadFont(font); }) {}

std::vector<Vec2> SceneRenderer::FillPolygon(FillMethod method, int origin, float amount, bool clockwise) {
    const float a = Clamp01(amount);
    if (a <= 0.f) return {};
    if (method == FillMethod::Horizontal) {
        const float u0 = origin == FillOriginRight ? 1.f - a : 0.f;
        const float u1 = origin == FillOriginRight ? 1.f : a;
        return {{u0, 0.f}, {u1, 0.f}, {u1, 1.f}, {u0, 1.f}};
    }
    if (method == FillMethod::Vertical) {
        const float v0 = origin == FillOriginTop ? 1.f - a : 0.f;
        const float v1 = origin == FillOriginTop ? 1.f : a;
        return {{0.f, v0}, {1.f, v0}, {1.f, v1}, {0.f, v1}};
    }
    // Radial: a fan around the centre, from the origin side, sweeping a * 360 degrees.
    static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = a * 360.f;
    const float dir = clockwise ? -1.f : 1.f;
    std::vector<Vec2> points{{0.5f, 0.5f}, SquareBorder(start)};
    // Every corner crossed on the way, then the end.
    std::vector<float> crossings;
    for (int k = 0; k < 8; ++k) {
        // Corners sit at 45 + 90 n degrees; measure them along the sweep direction.
        const float cornerAngle = 45.f + 90.f * static_cast<float>(k);
        float along = std::fmod((cornerAngle - start) * dir + 720.f, 360.f);
        if (along > 0.f && along < sweep && std::find(crossings.begin(), crossings.end(), along) == crossings.end()) {
            crossings.push_back(along);
        }
    }
    std::sort(crossings.begin(), crossings.end());
    for (float along : crossings) points.push_back(SquareBorder(start + dir * along));
    points.push_back(SquareBorder(start + dir * sweep));
    return points;
}

SceneRenderer::Quad SceneRenderer::ToOutput(const DrawItem& item) const {
    Quad q;
    q.rotation = item.rotation;
    if (item.space == DrawSpace::World) {
        q.center = world_.Point(item.center) + gameOrigin_;
        q.size = item.size * world_.scale;
    } else {
        q.center = item.center + gameOrigin_;
        q.size = item.size;
    }
    return q;
}

void SceneRenderer::Draw(Engine& engine, const ViewLayout& layout) {
    const ViewRect& game = layout.gameRect();
    gameOrigin_ = {static_cast<float>(game.x), static_cast<float>(game.y)};
    world_ = WorldToScreen::For(engine.camera());

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect clip{game.x, game.y, game.width, game.height};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
    SDL_RenderFillRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    queue_.Build(engine);
    for (const DrawItem& item : queue_.items()) DrawItemNow(item);

    SDL_RenderSetClipRect(renderer_, nullptr);
    textures_.EndFrame();
    texts_.EndFrame();
}

void SceneRenderer::DrawItemNow(const DrawItem& item) {
    if (item.color.a <= 0.f) return;
    const Quad quad = ToOutput(item);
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
        const auto polygon = FillPolygon(item.fillMethod, item.fillOrigin, item.fillAmount, item.fillClockwise);
        if (!polygon.empty()) {
            DrawPolygon(texture, shown, polygon, item.fillMethod == FillMethod::Radial360, item.color, item.flipX,
                        item.flipY);
        }
        return;
    }
    if (!texture) {
        DrawPolygon(nullptr, shown, {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}, false, item.color, false, false);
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
    if (quad.rotation == 0.f && flip == 0) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    } else {
        // SDL turns clockwise on screen; our angles are counter-clockwise as seen.
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -quad.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

void SceneRenderer::DrawPolygon(SDL_Texture* texture, const Quad& quad, const std::vector<Vec2>& uv, bool fan,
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
    const UIText* text = item.text;
    if (!text || text->text.empty()) return;
    const float pixelsPerUnit = item.space == DrawSpace::World ? world_.scale : 1.f;
    const int pixelSize = static_cast<int>(std::lround(item.fontSize * pixelsPerUnit));
    if (pixelSize <= 0) return;
    const TextRenderer::Rendered r = texts_.Render(text->text, text->font, pixelSize, text->bold);
    if (!r.texture) return;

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
    const float unit = pixelsPerUnit;
    if (text->shadow) {
        Quad shadow = shown;
        shadow.center = shadow.center + Vec2{text->shadowOffset.x * unit, -text->shadowOffset.y * unit};
        Color sc = text->shadowColor;
        sc.a *= item.color.a;
        DrawTexture(r.texture, shadow, sc, false, false);
    }
    if (text->outline && text->outlineWidth > 0.f) {
        const float o = text->outlineWidth * unit;
        Color oc = text->outlineColor;
        oc.a *= item.color.a;
        static constexpr float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const auto& d : kDirs) {
            Quad around = shown;
            around.center = around.center + Vec2{d[0] * o, d[1] * o};
            DrawTexture(r.texture, around, oc, false, false);
        }
    }
    DrawTexture(r.texture, shown, item.color, false, false);
}

}  // namespace eng
