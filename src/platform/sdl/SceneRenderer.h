// Draws the engine's scene with an SDL renderer: the frame's draw list in order (world items
// through the main camera, then the overlay UI), sprites and images tinted with their colour
// and alpha (opacity groups are already in it), filled images clipped horizontally or
// vertically or cut as a radial fan, texts through the fallback-chain text renderer, and
// particles. The game occupies the layout's game rect; the rest of the window is left black.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/RenderQueue.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/ViewLayout.h"

namespace eng {

class Engine;
class Resources;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, Resources& resources);

    // Builds the draw list of `engine`'s scene and draws it (no present).
    void Draw(Engine& engine, const ViewLayout& layout);

    const RenderQueue& queue() const { return queue_; }
    TextureCache& textures() { return textures_; }
    TextRenderer& texts() { return texts_; }
    uint64_t itemsDrawn() const { return itemsDrawn_; }

    // The polygon (u, v in 0..1, v up; a fan around the first point for radial fills) of
    // the visible part of a filled image.
    static std::vector<Vec2> FillPolygon(FillMethod method, int origin, float amount, bool clockwise);

    // Colour behind the game area (and in its gaps).
    static constexpr SDL_Color kBackdrop{18, 22, 34, 255};

private:
    struct Quad {
        Vec2 center;  // output pixels
        Vec2 size;    // output pixels
        float rotation = 0.f;
    };
    Quad ToOutput(const DrawItem& item) const;
    void DrawItemNow(const DrawItem& item);
    void DrawTexture(SDL_Texture* texture, const Quad& quad, Color color, bool flipX, bool flipY);
    void DrawPolygon(SDL_Texture* texture, const Quad& quad, const std::vector<Vec2>& uv, bool fan, Color color,
                     bool flipX, bool flipY);
    void DrawText(const DrawItem& item, const Quad& quad);

    SDL_Renderer* renderer_;
    Resources& resources_;
    RenderQueue queue_;
    TextureCache textures_;
    TextRenderer texts_;
    WorldToScreen world_;
    Vec2 gameOrigin_;
    uint64_t itemsDrawn_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng
