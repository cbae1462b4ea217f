/*
 * Draws a frame's queue of items in output pixels and reuses what it can from the frames before.
 * Prepare places the game, builds the queue and hashes each item; DrawPrepared relies on that
 * state to decide which leading part of the order comes from a kept picture, and draws the rest
 * straight to the target. For the kept picture, moving items are put last; the direct part may
 * then be regrouped by art, or have its runs of equal angle drawn once upright and turned as a
 * whole. The order holds indices into the queue, and the signatures run parallel to the queue, so
 * both belong to the prepared frame alone.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "platform/sdl/PictureTurn.h"

namespace eng {

namespace {

// `v` (output pixels, y down) turned counter-clockwise as seen, by the angle of cosine `c`
// and sine `s`.
Vec2 TurnSeen(Vec2 v, float c, float s) { return {v.x * c + v.y * s, -v.x * s + v.y * c}; }

// To a sixteenth of a pixel, and -0 as 0 (they hash apart).
float Quantised(float v) {
    // For example 10.03 becomes round(160.48) / 16 = 10, while -0.01 rounds to -0, which the next
    // line turns into 0.
    const float q = std::round(v * 16.f) / 16.f;
    return q == 0.f ? 0.f : q;
}

// How far back an item looks for earlier items of its art (SceneRenderer::BatchOrder).
constexpr size_t kBatchWindow = 48;

// How many drawn frames an item counts as moving after it last changed.
constexpr uint64_t kMovingFrames = 3;
// Prepared turned pictures unused for this many drawn frames are dropped; at most this many
// are kept.
constexpr uint64_t kTurnedPictureLife = 90;
// MakeTurnedPicture keeps to this number by dropping the least recently used picture before it
// adds one.
constexpr size_t kTurnedPictureCount = 8;
// Angles closer than this (degrees) turn a run together.
constexpr float kSameAngle = 1e-3f;

}  // namespace

// Fills `order` with indices into `items`, placing them one at a time in list order. With items
// A1, B, A2, where A1 and A2 share an art and A2 does not overlap B, the result is 0, 2, 1. If A2
// overlaps B the search ends at B and the order stays 0, 1, 2. An item that is not movable is put
// at the end, but later items of its art may still join it.
void SceneRenderer::BatchOrder(std::span<const BatchItem> items, size_t window, std::vector<uint32_t>& order) {
    order.clear();
    const auto overlap = [](const BatchItem& a, const BatchItem& b) {
        // The comparisons are strict, so boxes that merely share an edge do not overlap.
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    for (uint32_t i = 0; i < items.size(); ++i) {
        const BatchItem& item = items[i];
        size_t at = order.size();
        if (item.movable) {
            // Back over the items placed so far, until one this item overlaps: the nearest
            // item of the same art on the way is where it joins.
            const size_t stop = order.size() > window ? order.size() - window : 0;
            // `k` is one past the item looked at, so the unsigned counter can run down to a `stop`
            // of 0 without wrapping.
            for (size_t k = order.size(); k > stop; --k) {
                const BatchItem& before = items[order[k - 1]];
                // This test comes before the overlap test: joining right behind an item of the
                // same art keeps the new item above it even when the two overlap.
                if (before.art == item.art) {
                    at = k;
                    break;
                }
                if (overlap(before, item)) break;
            }
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), i);
    }
}

// Both lookups capture `resources` by reference, so it has to outlive this object. The SDL
// renderer has to as well, since the destructor still destroys textures made with it.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Resources& resources)
    : renderer_(renderer),
      resources_(resources),
      textures_(renderer, [&resources](const std::string& path) { return resources.ResolveSprite(path); }),
      texts_(renderer, [&resources](const std::string& font) { return resources.LoadFont(font); }) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // The kept picture is a render target texture, so a software renderer without target
        // support goes without it.
        frameCacheEnabled_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        turnedPicturesEnabled_ = frameCacheEnabled_;
        softwareRenderer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

SceneRenderer::~SceneRenderer() {
    DropTurnedPictures();
    if (picture_) SDL_DestroyTexture(picture_);
}

// Replaces the constructor's choice. What was remembered is dropped too, so that switching back on
// does not continue from a picture that missed frames.
void SceneRenderer::SetFrameCacheEnabled(bool enabled) {
    frameCacheEnabled_ = enabled;
    InvalidateFrameCache();
}

void SceneRenderer::SetTurnedPicturesEnabled(bool enabled) {
    turnedPicturesEnabled_ = enabled;
    DropTurnedPictures();
}

// Clearing lastSources_ makes PlanOrder take the next non-empty list as a new one and forget which
// items were moving. Clearing lastOverPicture_ rules out a partial restore, so the next picture
// shown is copied whole. The texture picture_ itself stays, for EnsurePicture to reuse.
void SceneRenderer::InvalidateFrameCache() {
    prefix_.Invalidate();
    itemsFromCache_ = 0;
    lastOverPicture_ = false;
    lastSources_.clear();
    DropTurnedPictures();
}

// The run keys go as well, so a run has to be seen in two successive frames again before a picture
// is prepared for it.
void SceneRenderer::DropTurnedPictures() {
    for (TurnedPicture& picture : turned_) {
        if (picture.shown) SDL_DestroyTexture(picture.shown);
    }
    turned_.clear();
    runKeys_.clear();
    lastRunKeys_.clear();
    turnedRuns_.clear();
    lastTurnedRuns_.clear();
    itemsFromTurned_ = 0;
}

uint64_t SceneRenderer::Signature(const DrawItem& item) const { return SignatureAt(item, ToOutput(item)); }

// The quad is passed in rather than computed, so that DrawTurnedRun can hash an item as it lies
// unturned and get the same value at each angle.
uint64_t SceneRenderer::SignatureAt(const DrawItem& item, const Quad& q) const {
    uint64_t h = 0xCBF29CE484222325ull;
    const float geometry[5] = {q.center.x, q.center.y, q.size.x, q.size.y, q.rotation};
    // Floats are hashed by their bytes, so the smallest shift gives another signature, and 0 and
    // -0 differ too.
    h = FramePrefixCache::MixBytes(h, geometry, sizeof geometry);
    const float colour[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
    h = FramePrefixCache::MixBytes(h, colour, sizeof colour);
    // Each setting has its own bits, so that two changes cannot cancel out: the kind from bit 0,
    // the flips at 8 and 9, the aspect flag at 10, then image type, fill method, direction and
    // origin from 16, 24, 32 and 40. A new setting needs a range that is still free.
    h = FramePrefixCache::Mix(h, static_cast<uint64_t>(item.kind) | (static_cast<uint64_t>(item.flipX) << 8) |
                                     (static_cast<uint64_t>(item.flipY) << 9) |
                                     (static_cast<uint64_t>(item.preserveAspect) << 10) |
                                     (static_cast<uint64_t>(item.imageType) << 16) |
                                     (static_cast<uint64_t>(item.fillMethod) << 24) |
                                     (static_cast<uint64_t>(item.fillClockwise) << 32) |
                                     (static_cast<uint64_t>(static_cast<uint32_t>(item.fillOrigin)) << 40));
    h = FramePrefixCache::MixBytes(h, &item.fillAmount, sizeof item.fillAmount);
    // The mask is hashed in the item's own units, before ClipToOutput converts it.
    if (item.clipped) {
        const float clip[4] = {item.clip.center.x, item.clip.center.y, item.clip.size.x, item.clip.size.y};
        h = FramePrefixCache::MixBytes(h, clip, sizeof clip);
    }
    if (item.sprite) h = FramePrefixCache::MixBytes(h, item.sprite->data(), item.sprite->size());
    if (item.kind == DrawKind::Text && item.text) {
        const UIText& t = *item.text;
        // The characters are hashed, not the address of the label, so a text edited in place is
        // noticed.
        h = FramePrefixCache::MixBytes(h, t.text.data(), t.text.size());
        h = FramePrefixCache::MixBytes(h, t.font.data(), t.font.size());
        const float style[13] = {item.fontSize,      t.outlineWidth,    t.outlineColor.r, t.outlineColor.g,
                                 t.outlineColor.b,   t.outlineColor.a,  t.shadowColor.r,  t.shadowColor.g,
                                 t.shadowColor.b,    t.shadowColor.a,   t.shadowOffset.x, t.shadowOffset.y,
                                 static_cast<float>(t.alignment)};
        h = FramePrefixCache::MixBytes(h, style, sizeof style);
        // The space matters beyond the quad: LayoutText scales the letters of a world item by the
        // camera's scale, so two equal quads can hold letters of different sizes.
        h = FramePrefixCache::Mix(h, static_cast<uint64_t>(t.bold) | (static_cast<uint64_t>(t.outline) << 1) |
                                         (static_cast<uint64_t>(t.shadow) << 2) |
                                         (static_cast<uint64_t>(item.space) << 3));
    }
    return h;
}

// Needs the world_ and gameOrigin_ that Prepare sets. A world item is mapped through the camera
// and its size multiplied by the scale, so a size of 1.5 at scale 100 becomes 150 pixels; any
// other item is already in pixels from the game's corner. The rotation stays in degrees,
// counter-clockwise as seen.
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

// Adds the part of a rectangle that lies inside the game's area to the fill count. With a game
// that starts at x = 0, a 50 x 20 rectangle at x = -10 that fits otherwise counts 40 x 20 = 800
// pixels. One that is wholly outside adds nothing, because of the test before the product.
void SceneRenderer::CountFill(float x, float y, float w, float h) {
    const float x0 = std::max(x, static_cast<float>(gameClip_.x));
    const float y0 = std::max(y, static_cast<float>(gameClip_.y));
    const float x1 = std::min(x + w, static_cast<float>(gameClip_.x + gameClip_.w));
    const float y1 = std::min(y + h, static_cast<float>(gameClip_.y + gameClip_.h));
    if (x1 > x0 && y1 > y0) pixelsFilled_ += static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
}

void SceneRenderer::ClearFrame(const ViewRect& game) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Without blending the backdrop replaces what is there, whatever its alpha.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int outputW = 0;
    int outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    // A 1440 x 1080 game at x = 240 in a 1920 x 1080 output fails this test and takes the other
    // branch, which leaves a black bar of 240 pixels on each side.
    if (game.x <= 0 && game.y <= 0 && game.x + game.width >= outputW && game.y + game.height >= outputH) {
        // The game fills the output: clearing to the backdrop is the whole of it (a clear
        // costs a GPU far less than a filled rectangle over the same pixels).
        SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
        SDL_RenderClear(renderer_);
        SetGameClip(game);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // The clip is set before CountFill below, which measures against gameClip_.
        SetGameClip(game);
        SDL_SetRenderDrawColor(renderer_, kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
        const SDL_Rect area{game.x, game.y, game.width, game.height};
        SDL_RenderFillRect(renderer_, &area);
        CountFill(static_cast<float>(game.x), static_cast<float>(game.y), static_cast<float>(game.width),
                  static_cast<float>(game.height));
    }
    // SDL draws geometry without a texture in the renderer's own blend mode, so leaving it at none
    // would make translucent plain shapes overwrite what lies under them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// gameClip_ is also what DrawItemNow returns to after a masked item and what CountFill cuts to.
// SDL's own clip changes with the render target, so this is called again after a switch.
void SceneRenderer::SetGameClip(const ViewRect& game) {
    gameClip_ = SDL_Rect{game.x, game.y, game.width, game.height};
    SDL_RenderSetClipRect(renderer_, &gameClip_);
}

// The mask is upright: the item's rotation plays no part. Edges are rounded outwards so that
// partly covered pixels stay visible: a centre of 100.3 and a width of 50 span 75.3 to 125.3,
// which gives x = 75 and a width of 51. The absolute sizes keep a mirrored mask from getting a
// negative width.
SDL_Rect SceneRenderer::ClipToOutput(const DrawItem& item) const {
    Vec2 center = item.clip.center + gameOrigin_;
    Vec2 size = item.clip.size;
    if (item.space == DrawSpace::World) {
        center = world_.Point(item.clip.center) + gameOrigin_;
        size = item.clip.size * world_.scale;
    }
    const float x0 = std::floor(center.x - std::fabs(size.x) * 0.5f);
    const float y0 = std::floor(center.y - std::fabs(size.y) * 0.5f);
    const float x1 = std::ceil(center.x + std::fabs(size.x) * 0.5f);
    const float y1 = std::ceil(center.y + std::fabs(size.y) * 0.5f);
    return SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// Makes sure picture_ exists at this size. A newly made texture has undefined contents and has to
// be cleared before use; the output size is part of frameKey_, so a resize reaches the prefix
// cache as another key.
bool SceneRenderer::EnsurePicture(int width, int height) {
    if (picture_ && pictureWidth_ == width && pictureHeight_ == height) return true;
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = nullptr;
    // The picture has the window surface's format, so that showing it is a plain copy.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
        const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
        SDL_RendererInfo info{};
        if (windowFormat != SDL_PIXELFORMAT_UNKNOWN && SDL_GetRendererInfo(renderer_, &info) == 0) {
            // The window's format is taken only if the renderer lists it for textures; otherwise,
            // or without a window, ARGB8888 stays.
            for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
                if (info.texture_formats[i] == windowFormat) format = windowFormat;
            }
        }
    }
    picture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!picture_) {
        log::Warning(std::string("renderer: no frame picture, drawing every item each frame: ") + SDL_GetError());
        // Turning the cache off here means the creation is not tried, nor the warning logged,
        // again in each frame. SetFrameCacheEnabled can turn it back on.
        frameCacheEnabled_ = false;
        return false;
    }
    // The picture replaces the window's pixels when shown; blending it would let the last frame
    // through wherever its alpha is below full.
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    pictureWidth_ = width;
    pictureHeight_ = height;
    return true;
}

void SceneRenderer::Draw(Engine& engine, const ViewLayout& layout) {
    Prepare(engine, layout);
    DrawPrepared(layout);
}

// Returns a digest of the frame: the output size, the game's rectangle and the items' signatures
// in list order. A caller can compare it with the last one before calling DrawPrepared.
uint64_t SceneRenderer::Prepare(Engine& engine, const ViewLayout& layout) {
    const ViewRect& game = layout.gameRect();
    // The origin and the camera mapping come before the signatures, because Signature goes through
    // ToOutput, which reads both.
    gameOrigin_ = {static_cast<float>(game.x), static_cast<float>(game.y)};
    world_ = WorldToScreen::For(engine.camera());

    queue_.Build(engine);
    int outputW = 0;
    int outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    frameKey_ = 0xCBF29CE484222325ull;
    const int frame[6] = {outputW, outputH, game.x, game.y, game.width, game.height};
    frameKey_ = FramePrefixCache::MixBytes(frameKey_, frame, sizeof frame);

    uint64_t picture = frameKey_;
    particles_ = false;
    signatures_.clear();
    for (const DrawItem& item : queue_.items()) {
        const uint64_t signature = Signature(item);
        signatures_.push_back(signature);
        picture = FramePrefixCache::Mix(picture, signature);
        particles_ = particles_ || item.kind == DrawKind::Particle;
    }
    return picture;
}

// Needs a Prepare for the same layout just before it. Suppose the plan covers 40 items, drawing
// from 30 without a restart: items 30 to 39 of the order are added to the picture, the picture is
// shown, and items from 40 on are drawn over it. With nothing covered, the frame is cleared and
// the whole order drawn directly.
void SceneRenderer::DrawPrepared(const ViewLayout& layout) {
    const ViewRect& game = layout.gameRect();
    const std::vector<DrawItem>& items = queue_.items();

    FramePrefixCache::Plan plan;
    int outputW = 0;
    int outputH = 0;
    // The picture is kept only while drawing to the window itself: the code below ends by setting
    // the target back to null, which would lose a target the caller had set.
    const bool keepPicture = frameCacheEnabled_ && SDL_GetRenderTarget(renderer_) == nullptr &&
                             SDL_GetRendererOutputSize(renderer_, &outputW, &outputH) == 0;
    // Counted up before PlanOrder, so that a change is never stamped with frame 0, the mark of an
    // item that has not changed.
    ++frameNumber_;
    if (keepPicture) {
        PlanOrder();
        // The prefix cache gets the signatures in drawing order, since what the picture holds is
        // the start of that order and not of the queue.
        orderedSignatures_.clear();
        for (size_t i : order_) orderedSignatures_.push_back(signatures_[i]);
        plan = prefix_.Next(frameKey_, orderedSignatures_);
        if (plan.covered > 0 && !EnsurePicture(outputW, outputH)) {
            // The plan counted on a picture that could not be made. Forgetting it keeps the next
            // frame from building on it, and the default plan sends this frame down the same path
            // as one without a kept picture.
            prefix_.Invalidate();
            plan = {};
        }
    } else {
        order_.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) order_[i] = i;
    }
    itemsFromTurned_ = 0;

    size_t first = 0;
    if (plan.covered > 0) {
        SDL_SetRenderTarget(renderer_, picture_);
        if (plan.restart) {
            ClearFrame(game);
        } else {
            // Without a restart the pixels already in the picture are the base for the new items,
            // so nothing is cleared.
            SetGameClip(game);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        for (size_t i = plan.drawFrom; i < plan.covered; ++i) DrawItemNow(items[order_[i]]);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SetGameClip(game);
        // The software window still shows the last frame: when the picture is the same, only
        // what was drawn over it then, and is drawn over it now, needs the picture back.
        const bool pictureAsBefore = !plan.restart && plan.drawFrom == plan.covered;
        // RestoreFromPicture stands last because it draws. When it returns false it has not copied
        // anything yet, so the full copy below starts from an unchanged window.
        if (!(softwareRenderer_ && pictureAsBefore && lastOverPicture_ && RestoreFromPicture(plan.covered))) {
            // The clip is lifted so that the copy also brings the bars around the game, which the
            // picture holds too.
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
            SetGameClip(game);
            CountFill(static_cast<float>(game.x), static_cast<float>(game.y), static_cast<float>(game.width),
                      static_cast<float>(game.height));
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        first = plan.covered;
    } else {
        ClearFrame(game);
    }
    lastOverPicture_ = plan.covered > 0 && softwareRenderer_;
    if (lastOverPicture_) {
        // Replaced only now, because RestoreFromPicture above still needed the boxes of the frame
        // before.
        lastDirectBoxes_.clear();
        for (size_t k = plan.covered; k < items.size(); ++k) {
            lastDirectBoxes_.push_back(DrawnBox(items[order_[k]], ToOutput(items[order_[k]])));
        }
    }
    itemsFromCache_ = first;
    // Regrouping would break up the neighbouring items that DrawTurnedRun takes as one run, so the
    // two are not combined. Fewer than three items leave nothing to bring together.
    if (batchOrder_ && !turnedPicturesEnabled_ && items.size() > first + 2) {
        batchItems_.clear();
        for (size_t k = first; k < items.size(); ++k) {
            const DrawItem& item = items[order_[k]];
            const Box box = DrawnBox(item, ToOutput(item));
            const bool hasArt = item.sprite && !item.sprite->empty();
            BatchItem b;
            // Setting the lowest bit keeps a real art's value from being 0, which stands for no
            // art. Two arts that end up with the same value cost some grouping but no correctness,
            // since an item still does not pass one it overlaps.
            b.art = hasArt ? std::hash<std::string_view>{}(*item.sprite) | 1u : 0;
            b.x0 = box.x0;
            b.y0 = box.y0;
            b.x1 = box.x1;
            b.y1 = box.y1;
            // Texts, masked items and plain shapes keep their place, though others may move past
            // them where the boxes allow.
            b.movable = hasArt && item.kind != DrawKind::Text && !item.clipped;
            batchItems_.push_back(b);
        }
        BatchOrder(batchItems_, kBatchWindow, batchOrderList_);
        // The indices from BatchOrder count from `first`, and the old order is copied because
        // writing in place would overwrite entries still to be read. With `first` 10 and the
        // result 0, 2, 1, place 11 gets what stood at 12.
        batchScratch_.assign(order_.begin() + static_cast<ptrdiff_t>(first), order_.end());
        for (size_t k = 0; k < batchOrderList_.size(); ++k) order_[first + k] = batchScratch_[batchOrderList_[k]];
    }
    DrawDirect(first, items.size());

    SDL_RenderSetClipRect(renderer_, nullptr);
    textures_.EndFrame();
    texts_.EndFrame();
    // Prepared turned pictures live while they are used.
    std::erase_if(turned_, [this](TurnedPicture& picture) {
        // A picture last used in frame 100 is kept up to frame 190 and dropped in frame 191.
        if (picture.lastUsed + kTurnedPictureLife >= frameNumber_) return false;
        if (picture.shown) SDL_DestroyTexture(picture.shown);
        return true;
    });
    // This frame's keys and runs become those of the frame before, which DrawTurnedRun and
    // DrawDirect consult next time.
    lastRunKeys_.swap(runKeys_);
    runKeys_.clear();
    lastTurnedRuns_.swap(turnedRuns_);
    turnedRuns_.clear();
}

// Copies back from the picture only the places under directly drawn items, those of the last frame
// and of this one. Without it a moved item would leave its old image behind, and translucent edges
// would build up by being blended over themselves. It returns false, with nothing drawn, when
// there are too many separate boxes to be worth it.
bool SceneRenderer::RestoreFromPicture(size_t covered) {
    const std::vector<DrawItem>& items = queue_.items();
    restore_ = lastDirectBoxes_;
    for (size_t k = covered; k < items.size(); ++k) restore_.push_back(DrawnBox(items[order_[k]], ToOutput(items[order_[k]])));
    // Overlapping boxes become one, so that no pixel is copied twice.
    constexpr size_t kMostBoxes = 24;
    // Checked before merging, whose cost climbs steeply with the number of boxes.
    if (restore_.size() > kMostBoxes * 2) return false;
    // Each merge starts the search again, because the grown box may now overlap one that neither
    // of its parts touched.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < restore_.size() && !merged; ++i) {
            for (size_t j = i + 1; j < restore_.size() && !merged; ++j) {
                if (!restore_[i].Overlaps(restore_[j])) continue;
                const Box& a = restore_[i];
                const Box& b = restore_[j];
                // `a` refers to the element being assigned; the new box is built in full first, so
                // its old edges are still read correctly.
                restore_[i] = Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
                restore_.erase(restore_.begin() + static_cast<ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    if (restore_.size() > kMostBoxes) return false;
    for (const Box& box : restore_) {
        // Rounded outwards, so that a partly covered pixel is restored too.
        SDL_Rect area{static_cast<int>(std::floor(box.x0)), static_cast<int>(std::floor(box.y0)), 0, 0};
        area.w = static_cast<int>(std::ceil(box.x1)) - area.x;
        area.h = static_cast<int>(std::ceil(box.y1)) - area.y;
        SDL_Rect shown{};
        if (!SDL_IntersectRect(&area, &gameClip_, &shown)) continue;
        // Source and destination are the same rectangle, which works because the picture has the
        // size of the output.
        SDL_RenderCopy(renderer_, picture_, &shown, &shown);
        CountFill(static_cast<float>(shown.x), static_cast<float>(shown.y), static_cast<float>(shown.w),
                  static_cast<float>(shown.h));
    }
    return true;
}

// Fills order_ so that the items likely to stay the same come first and the prefix can be long.
// For a still item 0, a moving 1, a still 2 that overlaps it and a still 3 apart from both, the
// order is 0, 3, 1, 2.
void SceneRenderer::PlanOrder() {
    const std::vector<DrawItem>& items = queue_.items();
    const size_t n = items.size();
    // What changed, item by item, while the list keeps its shape.
    bool sameList = lastSources_.size() == n;
    // Items are matched by source and position. One added, removed or swapped item makes it a new
    // list, in which every item counts as still until it changes.
    for (size_t i = 0; sameList && i < n; ++i) sameList = lastSources_[i] == items[i].source;
    if (!sameList) {
        lastSources_.resize(n);
        for (size_t i = 0; i < n; ++i) lastSources_[i] = items[i].source;
        changedAt_.assign(n, 0);
    } else {
        for (size_t i = 0; i < n; ++i) {
            // lastSignatures_ is written together with lastSources_ in this method, so a list of
            // the same length has a signature to compare at each index.
            if (signatures_[i] != lastSignatures_[i]) changedAt_[i] = frameNumber_;
        }
    }
    lastSignatures_ = signatures_;

    // The moving items go last, with every still item after them that overlaps one of them
    // (and so has to stay above it). An item that is not moved overlaps nothing moved
    // before it, so drawing it earlier leaves the same pixels.
    order_.clear();
    deferred_.clear();
    deferredBoxes_.clear();
    for (size_t i = 0; i < n; ++i) {
        // An item that last changed in frame 100 counts as moving in frames 100, 101 and 102 and
        // as still from 103. The delay keeps one that pauses briefly from going in and out of the
        // picture.
        const bool moving = changedAt_[i] != 0 && frameNumber_ - changedAt_[i] < kMovingFrames;
        // Before the first deferred item there is nothing to overlap, so the box, which for a text
        // means laying it out, is not computed.
        if (!moving && deferred_.empty()) {
            order_.push_back(i);
            continue;
        }
        const Box box = DrawnBox(items[i], ToOutput(items[i]));
        bool defer = moving;
        for (size_t k = 0; !defer && k < deferredBoxes_.size(); ++k) defer = box.Overlaps(deferredBoxes_[k]);
        if (defer) {
            deferred_.push_back(i);
            // A still item that is deferred adds its box too, so that whatever overlaps it later
            // also stays above it.
            deferredBoxes_.push_back(box);
        } else {
            order_.push_back(i);
        }
    }
    order_.insert(order_.end(), deferred_.begin(), deferred_.end());
}

// Draws a stretch of the order, gathering neighbours of the same angle into runs for
// DrawTurnedRun. A run that it declines is drawn item by item, so the drawing order is the same
// either way.
void SceneRenderer::DrawDirect(size_t from, size_t to) {
    const std::vector<DrawItem>& items = queue_.items();
    // A mask is upright on the screen and would wrongly turn with the picture, so a masked item
    // ends a run.
    const auto turnable = [](const DrawItem& item) { return !item.clipped && item.kind != DrawKind::Particle; };
    // The length of the run that began with this item in the last frame, or 0 if none did.
    const auto turnedBefore = [this](const DrawItem& item) {
        for (const TurnedRun& run : lastTurnedRuns_) {
            if (run.first == item.source) return run.count;
        }
        return size_t{0};
    };
    size_t k = from;
    while (k < to) {
        const DrawItem& item = items[order_[k]];
        // A run that turned in the frame before stays one as it swings through no angle at
        // all (else that one frame would draw it item by item, slowly).
        const size_t before = turnedPicturesEnabled_ && turnable(item) ? turnedBefore(item) : 0;
        if (!turnedPicturesEnabled_ || !turnable(item) || (std::fabs(item.rotation) <= kSameAngle && before == 0)) {
            DrawItemNow(item);
            ++k;
            continue;
        }
        size_t end = k + 1;
        // Angles are compared with the run's first item, so small differences cannot add up along
        // it. The earlier length is a limit as well: a run of 5 swinging through 0 degrees would
        // otherwise take in the upright items behind it, get another key and lose its picture.
        while (end < to && turnable(items[order_[end]]) &&
               std::fabs(items[order_[end]].rotation - item.rotation) <= kSameAngle &&
               (before == 0 || end - k < before)) {
            ++end;
        }
        if (DrawTurnedRun(k, end)) {
            itemsFromTurned_ += end - k;
            turnedRuns_.push_back({item.source, end - k});
        } else {
            for (size_t i = k; i < end; ++i) DrawItemNow(items[order_[i]]);
        }
        k = end;
    }
}

// Draws items `from` up to, not including, `to` as one turned picture, or returns false with
// nothing drawn to the screen. The key describes the run with its rotation taken out, so one
// prepared picture serves all its angles.
bool SceneRenderer::DrawTurnedRun(size_t from, size_t to) {
    const std::vector<DrawItem>& items = queue_.items();
    const float degrees = items[order_[from]].rotation;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    // The run unturned about its first item's centre: the same whatever the angle.
    const Vec2 pivot = ToOutput(items[order_[from]]).center;
    runQuads_.clear();
    // The scale is part of the key because the letters of world texts are sized by it.
    uint64_t key = FramePrefixCache::MixBytes(0x84222325CBF29CE4ull, &world_.scale, sizeof world_.scale);
    for (size_t k = from; k < to; ++k) {
        const DrawItem& item = items[order_[k]];
        const Quad q = ToOutput(item);
        // The negated sine turns the offset back. At 90 degrees an item seen 10 pixels above the
        // pivot, (0, -10), comes out as (10, 0), its place in the upright run.
        const Vec2 local = TurnSeen(q.center - pivot, c, -s);
        // Turning back leaves tiny rounding differences that vary with the angle; without
        // quantising, they would change the key from frame to frame.
        const Quad unturned{{Quantised(local.x), Quantised(local.y)}, {Quantised(q.size.x), Quantised(q.size.y)}, 0.f};
        runQuads_.push_back(unturned);
        key = FramePrefixCache::Mix(key, SignatureAt(item, unturned));
    }
    // Noted even if the run is then declined, since this is how the next frame learns that the run
    // looked the same.
    runKeys_.push_back(key);

    TurnedPicture* picture = nullptr;
    for (TurnedPicture& p : turned_) {
        if (p.key == key) picture = &p;
    }
    if (!picture) {
        // Made only for a run that looked the same in the frame before: one that changes
        // every frame is cheaper drawn as it is.
        if (std::find(lastRunKeys_.begin(), lastRunKeys_.end(), key) == lastRunKeys_.end()) return false;
        picture = MakeTurnedPicture(key, from, to, runQuads_);
        if (!picture) return false;
    }
    // Stamped at once, or the clean-up at the end of the frame could drop a picture that was just
    // made.
    picture->lastUsed = frameNumber_;
    ShowTurnedPicture(*picture, pivot, degrees);
    return true;
}

// Draws the run upright into a temporary target, reads the pixels back and keeps them for turning
// by the processor. The result points into turned_, so it holds only until a picture is added or
// removed there. Null means the caller has to draw the items themselves.
SceneRenderer::TurnedPicture* SceneRenderer::MakeTurnedPicture(uint64_t key, size_t from, size_t to,
                                                               std::span<const Quad> local) {
    const std::vector<DrawItem>& items = queue_.items();
    Box all{0.f, 0.f, 0.f, 0.f};
    for (size_t k = from; k < to; ++k) {
        const Box box = DrawnBox(items[order_[k]], local[k - from]);
        // The first box replaces the starting value instead of joining it, so the point (0, 0) is
        // not forced into the bounds.
        all = k == from ? box : Box{std::min(all.x0, box.x0), std::min(all.y0, box.y0), std::max(all.x1, box.x1),
                                    std::max(all.y1, box.y1)};
    }
    // A transparent border of a pixel or two, so that the turned edges come out smooth.
    const int x0 = static_cast<int>(std::floor(all.x0)) - 1;
    const int y0 = static_cast<int>(std::floor(all.y0)) - 1;
    // With bounds from -20.3 to 30.2, x0 is -22 and the width 31 + 1 + 22 = 54; the pivot then
    // lies 22 pixels from the left edge.
    const int width = static_cast<int>(std::ceil(all.x1)) + 1 - x0;
    const int height = static_cast<int>(std::ceil(all.y1)) + 1 - y0;
    if (width <= 2 || height <= 2 || width > 4096 || height > 4096) return nullptr;

    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) return nullptr;
    TurnedPicture picture;
    picture.key = key;
    picture.width = width;
    picture.height = height;
    // The run's own origin is the pivot, so this is where it falls inside the picture. Each item
    // is shifted by it before being drawn.
    picture.pivot = {static_cast<float>(-x0), static_cast<float>(-y0)};
    picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Drawn with the usual blending onto transparent black, the picture comes out
    // premultiplied: the colours times their alpha, the alpha as it would be on screen.
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t k = from; k < to; ++k) {
        Quad at = local[k - from];
        at.center = at.center + picture.pivot;
        // Drawn without DrawItemNow, which would map the item to its turned place on the screen
        // again.
        DrawItemUnclipped(items[order_[k]], at);
    }
    // Read while the target is still set, because SDL reads from the current one. The rows are
    // packed, `width` pixels of four bytes each, as the buffer was sized.
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.pixels.data(),
                                           width * 4) == 0;
    // The target, clip and blend mode are put back before the result of the read is looked at, so
    // a failure leaves the renderer ready for drawing the items directly.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, &gameClip_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_DestroyTexture(target);
    if (!read) return nullptr;

    if (turned_.size() >= kTurnedPictureCount) {
        auto oldest = std::min_element(turned_.begin(), turned_.end(), [](const TurnedPicture& a, const TurnedPicture& b) {
            return a.lastUsed < b.lastUsed;
        });
        // The texture is destroyed by hand before its entry goes, as in the other places that drop
        // a picture.
        if (oldest->shown) SDL_DestroyTexture(oldest->shown);
        turned_.erase(oldest);
    }
    turned_.push_back(std::move(picture));
    return &turned_.back();
}

// Turns the stored pixels by the angle into a streaming texture and copies that to the screen. The
// pivot given here is in output pixels, while picture.pivot is the same point inside the picture.
void SceneRenderer::ShowTurnedPicture(TurnedPicture& picture, Vec2 pivot, float degrees) {
    const float r = degrees * kDegToRad;
    // The middle of the picture seldom is the pivot, so its offset is turned with the picture to
    // find where the middle lands.
    const Vec2 fromPivot{picture.width * 0.5f - picture.pivot.x, picture.height * 0.5f - picture.pivot.y};
    const Vec2 center = pivot + TurnSeen(fromPivot, std::cos(r), std::sin(r));
    PixelBox box = TurnedBox(picture.width, picture.height, degrees, center);
    // Only what shows inside the game's area is turned.
    const int x1 = std::min(box.x + box.width, gameClip_.x + gameClip_.w);
    const int y1 = std::min(box.y + box.height, gameClip_.y + gameClip_.h);
    box.x = std::max(box.x, gameClip_.x);
    box.y = std::max(box.y, gameClip_.y);
    box.width = x1 - box.x;
    box.height = y1 - box.y;
    if (box.width <= 0 || box.height <= 0) return;

    // A texture that is large enough is used again, even if the box has since shrunk.
    if (!picture.shown || picture.shownWidth < box.width || picture.shownHeight < box.height) {
        if (picture.shown) SDL_DestroyTexture(picture.shown);
        // A little room, so that the box growing with the angle does not make a new one.
        picture.shownWidth = box.width + 8;
        picture.shownHeight = box.height + 8;
        picture.shown = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          picture.shownWidth, picture.shownHeight);
        if (!picture.shown) return;
        SDL_SetTextureBlendMode(picture.shown, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect area{0, 0, box.width, box.height};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture.shown, &area, &pixels, &pitch) != 0) return;
    // The pitch is in bytes and is divided by 4 to give pixels per row. It belongs to the whole
    // texture, so it can exceed the width of the box.
    TurnPicture(picture.pixels.data(), picture.width, picture.height, picture.width, degrees, center, box,
                static_cast<uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(picture.shown);
    const SDL_Rect at{box.x, box.y, box.width, box.height};
    // The source is limited to `area`, because the rest of a larger texture may hold pixels of an
    // earlier angle. Both rectangles have the same size, so nothing is scaled.
    SDL_RenderCopy(renderer_, picture.shown, &area, &at);
    CountFill(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w), static_cast<float>(at.h));
    itemsDrawn_ += 1;
}

}  // namespace eng
