// Draws the engine's scene with an SDL renderer: the frame's draw list in order (world items
// through the main camera, then the overlay UI), sprites and images tinted with their colour
// and alpha (opacity groups are already in it), filled images clipped horizontally or
// vertically or cut as a radial fan, texts through the fallback-chain text renderer, and
// particles. The game occupies the layout's game rect; the rest of the window is left black.
//
// With the software renderer, the leading items that did not change since the last frame
// (usually the background, the board and its cells) are kept as one finished picture of the
// output size and copied in one go; only the items after them are drawn again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/RenderQueue.h"
#include "platform/sdl/FramePrefixCache.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/ViewLayout.h"

namespace eng {

class Engine;
class Resources;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, Resources& resources);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the draw list of `engine`'s scene and draws it (no present).
    void Draw(Engine& engine, const ViewLayout& layout);
    // The two halves of Draw. Prepare builds the draw list and returns the frame's signature
    // (equal signatures: the same pixels); DrawPrepared draws that list.
    uint64_t Prepare(Engine& engine, const ViewLayout& layout);
    void DrawPrepared(const ViewLayout& layout);
    // Whether the prepared frame has particles in flight.
    bool hasParticles() const { return particles_; }

    const RenderQueue& queue() const { return queue_; }
    TextureCache& textures() { return textures_; }
    TextRenderer& texts() { return texts_; }
    uint64_t itemsDrawn() const { return itemsDrawn_; }
    // Output pixels covered by everything drawn so far (each quad's box inside the game's
    // area, counted once per layer it is drawn in): the fill a frame asks of the GPU.
    double pixelsFilled() const { return pixelsFilled_; }

    // Keeping the unchanged start of the frame as a picture; on by default for the software
    // renderer, where every drawn pixel costs CPU time. Switching drops the picture.
    void SetFrameCacheEnabled(bool enabled);
    bool frameCacheEnabled() const { return frameCacheEnabled_; }
    // Items of the last frame that came from the picture.
    size_t itemsFromCache() const { return itemsFromCache_; }
    // Drops the picture (the renderer lost its targets, the art changed...).
    void InvalidateFrameCache();

    // A hash of everything that decides how `item` looks in the output.
    uint64_t Signature(const DrawItem& item) const;

    // The polygon (u, v in 0..1, v up; a fan around the first point for radial fills) of
    // the visible part of a filled image.
    static std::vector<Vec2> FillPolygon(FillMethod method, int origin, float amount, bool clockwise);
    // The same into `points` (its storage reused).
    static void FillPolygon(FillMethod method, int origin, float amount, bool clockwise, std::vector<Vec2>& points);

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
    void DrawItemUnclipped(const DrawItem& item);
    // The mask box of a clipped item in output pixels.
    SDL_Rect ClipToOutput(const DrawItem& item) const;
    void DrawTexture(SDL_Texture* texture, const Quad& quad, Color color, bool flipX, bool flipY);
    void DrawPolygon(SDL_Texture* texture, const Quad& quad, std::span<const Vec2> uv, bool fan, Color color,
                     bool flipX, bool flipY);
    void DrawText(const DrawItem& item, const Quad& quad);
    void CountFill(float x, float y, float w, float h);
    void ClearFrame(const ViewRect& game);
    void SetGameClip(const ViewRect& game);
    bool EnsurePicture(int width, int height);

    SDL_Renderer* renderer_;
    Resources& resources_;
    RenderQueue queue_;
    TextureCache textures_;
    TextRenderer texts_;
    WorldToScreen world_;
    Vec2 gameOrigin_;
    SDL_Rect gameClip_{};  // the game's area: every item is drawn inside it
    uint64_t itemsDrawn_ = 0;
    double pixelsFilled_ = 0.0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> polygon_;
    // The unchanged start of the frame, drawn once (software renderer).
    bool frameCacheEnabled_ = false;
    FramePrefixCache prefix_;
    std::vector<uint64_t> signatures_;
    SDL_Texture* picture_ = nullptr;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    size_t itemsFromCache_ = 0;
    uint64_t frameKey_ = 0;
    bool particles_ = false;
};

}  // namespace eng
