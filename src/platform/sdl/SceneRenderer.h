// Draws the engine's scene with an SDL renderer: the frame's draw list in order (world items
// through the main camera, then the overlay UI), sprites and images tinted with their colour
// and alpha (opacity groups are already in it), filled images clipped horizontally or
// vertically or cut as a radial fan, texts through the fallback-chain text renderer, and
// particles. The game occupies the layout's game rect; the rest of the window is left black.
//
// With the software renderer, the items that did not change in the last frames (usually the
// background, the board and its cells, the buttons) are kept as one finished picture of the
// output size and copied in one go; only the others are drawn again. Items that move are
// drawn after that picture when nothing still that comes after them in the list overlaps
// them, so that one moving item early in the list does not make every later one redrawn;
// and as the window keeps its last frame, only the boxes drawn over the picture then and now
// are copied back from it.
// Consecutive items turned by the same angle (a rocking title: its art, and its text's
// shadow, outline and letters) are composed once, unturned, into a prepared picture, which
// is then turned as a whole each frame on the CPU (SDL's software renderer turns slowly).
#pragma once

#include <array>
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
    // Composing runs of items turned together into one prepared picture turned once; on by
    // default for the software renderer. Switching drops the prepared pictures.
    void SetTurnedPicturesEnabled(bool enabled);
    bool turnedPicturesEnabled() const { return turnedPicturesEnabled_; }
    // Items of the last frame drawn through a prepared turned picture.
    size_t itemsFromTurnedPictures() const { return itemsFromTurned_; }
    // Drops the picture (the renderer lost its targets, the art changed...).
    void InvalidateFrameCache();

    // Drawing items of the same art one after another lets a batching renderer (WebGL) draw
    // them in one call. When on (the browser build), the items drawn each frame after the
    // kept picture are put in an order that brings them together where that changes no
    // pixel. Off by default: SDL's software renderer draws each item alone anyway.
    void SetBatchOrder(bool enabled) { batchOrder_ = enabled; }

    // One item as the batch order sees it: its art (0 for none), the box it draws in (output
    // pixels) and whether it may move.
    struct BatchItem {
        uint64_t art = 0;
        float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
        bool movable = false;
    };
    // The order to draw `items` in: each movable item moves back to just after the nearest
    // earlier item of the same art (looking back at most `window` places) when it overlaps
    // none of the items between them. Items that overlap keep their order, so the picture is
    // the same.
    static void BatchOrder(std::span<const BatchItem> items, size_t window, std::vector<uint32_t>& order);

    // A hash of everything that decides how `item` looks in the output.
    uint64_t Signature(const DrawItem& item) const;

    // The polygon (u, v in 0..1, v up; a fan around the first point for radial fills) of
    // the visible part of a filled image.
    static std::vector<Vec2> FillPolygon(FillMethod method, int origin, float amount, bool clockwise);
    // The same into `points` (its storage reused).
    static void FillPolygon(FillMethod method, int origin, float amount, bool clockwise, std::vector<Vec2>& points);

    // Colour behind the game area (and in its gaps).
    static constexpr SDL_Color kBackdrop{18, 22, 34, 255};
    static constexpr float kDegToRad = 3.14159265358979f / 180.f;

private:
    struct Quad {
        Vec2 center;  // output pixels
        Vec2 size;    // output pixels
        float rotation = 0.f;
    };
    // An axis-aligned box in output pixels.
    struct Box {
        float x0 = 0.f;
        float y0 = 0.f;
        float x1 = 0.f;
        float y1 = 0.f;
        bool Overlaps(const Box& other) const {
            return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
        }
    };
    // A text is drawn as up to three textures: its shadow, its outline and its letters.
    struct TextPart {
        SDL_Texture* texture = nullptr;
        Quad quad;
        Color color;
    };
    struct TextLayout {
        std::array<TextPart, 3> parts;
        int count = 0;
    };
    // A run of items turned together, composed unturned (premultiplied pixels), with the
    // streaming texture its turned form goes through each frame.
    struct TurnedPicture {
        uint64_t key = 0;
        int width = 0;
        int height = 0;
        Vec2 pivot;  // where the centre of the run's first item lies in the picture
        std::vector<uint32_t> pixels;
        SDL_Texture* shown = nullptr;
        int shownWidth = 0;
        int shownHeight = 0;
        uint64_t lastUsed = 0;
    };

    Quad ToOutput(const DrawItem& item) const;
    uint64_t SignatureAt(const DrawItem& item, const Quad& q) const;
    void DrawItemNow(const DrawItem& item);
    void DrawItemUnclipped(const DrawItem& item, const Quad& quad);
    bool LayoutText(const DrawItem& item, const Quad& quad, TextLayout& layout);
    // The box around everything `item` draws at `quad` (a little wider: SDL places whole pixels).
    Box DrawnBox(const DrawItem& item, const Quad& quad);
    // Fills order_: the still items in list order, then the moving ones and whatever after
    // them overlaps them.
    void PlanOrder();
    // Draws order_[from, to), turned runs through their prepared pictures where they have one.
    void DrawDirect(size_t from, size_t to);
    // Copies back from the kept picture the boxes drawn over it in the last frame and in
    // this one (software renderer: the window keeps its pixels); false when they are too
    // many and the whole picture is copied instead.
    bool RestoreFromPicture(size_t covered);
    // Draws the turned run order_[from, to) from its prepared picture (made when the run
    // looked the same in the frame before); false when it has none and is drawn item by item.
    bool DrawTurnedRun(size_t from, size_t to);
    TurnedPicture* MakeTurnedPicture(uint64_t key, size_t from, size_t to, std::span<const Quad> local);
    void ShowTurnedPicture(TurnedPicture& picture, Vec2 pivot, float degrees);
    void DropTurnedPictures();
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
    bool batchOrder_ = false;
    std::vector<BatchItem> batchItems_;
    std::vector<uint32_t> batchOrderList_;
    std::vector<size_t> batchScratch_;
    uint64_t frameKey_ = 0;
    bool particles_ = false;
    // Drawing order and what moved (software renderer).
    std::vector<size_t> order_;
    std::vector<size_t> deferred_;
    std::vector<Box> deferredBoxes_;
    std::vector<uint64_t> orderedSignatures_;
    std::vector<const Component*> lastSources_;
    std::vector<uint64_t> lastSignatures_;
    std::vector<uint64_t> changedAt_;
    // What was drawn over the kept picture in the last frame (software renderer).
    bool softwareRenderer_ = false;
    bool lastOverPicture_ = false;
    std::vector<Box> lastDirectBoxes_;
    std::vector<Box> restore_;
    uint64_t frameNumber_ = 0;
    // Prepared turned pictures, and the runs seen in this frame and the one before.
    bool turnedPicturesEnabled_ = false;
    std::vector<TurnedPicture> turned_;
    std::vector<uint64_t> runKeys_;
    std::vector<uint64_t> lastRunKeys_;
    std::vector<Quad> runQuads_;
    struct TurnedRun {
        const Component* first = nullptr;
        size_t count = 0;
    };
    std::vector<TurnedRun> turnedRuns_;
    std::vector<TurnedRun> lastTurnedRuns_;
    size_t itemsFromTurned_ = 0;
};

}  // namespace eng
