/*
 * Checks how text is decoded, split by script, drawn, outlined and cached. The static helpers are
 * tested on their own, without fonts or a renderer. The fixture's tests draw through SDL's
 * software renderer on a small surface, so they need no window, and they are skipped when the
 * fonts cannot be resolved. Cache hits are recognised by getting the same texture pointer back,
 * and outlines are checked pixel by pixel after Alpha has copied the textures into readable
 * memory.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "platform/sdl/TextRenderer.h"

namespace {

using eng::TextRenderer;

TEST(TextRendererTest, Utf8RoundTripsAndBadBytesBecomeReplacements) {
    const std::string mixed = "A\xC3\xA9\xE0\xB8\x81\xE4\xB8\xAD\xF0\x9F\x98\x80";  // A é ก 中 😀
    const auto cps = TextRenderer::DecodeUtf8(mixed);
    EXPECT_EQ(cps, (std::vector<char32_t>{U'A', 0xE9, 0x0E01, 0x4E2D, 0x1F600}));
    std::string back;
    for (char32_t c : cps) TextRenderer::AppendUtf8(back, c);
    EXPECT_EQ(back, mixed);
    // The byte 0xFF can't occur in UTF-8, so it becomes one replacement and decoding goes on at
    // the next byte. The literal is split because "\xFFa" would read the a as another hex digit.
    EXPECT_EQ(TextRenderer::DecodeUtf8("\xFF" "a"), (std::vector<char32_t>{0xFFFD, U'a'}));
    // The first two bytes of a three-byte character, cut off by the end of the string, give one
    // replacement between them, not one each.
    EXPECT_EQ(TextRenderer::DecodeUtf8("a\xE4\xB8"), (std::vector<char32_t>{U'a', 0xFFFD}));
}

TEST(TextRendererTest, ScriptsOfCharacters) {
    struct Case {
        char32_t cp;
        const char* script;
    };
    // Digits, spaces and punctuation belong to no script and give an empty string, which lets them
    // join a neighbouring run.
    for (const Case c : {Case{U'a', "Latn"}, Case{0xE9, "Latn"}, Case{0x1EA1, "Latn"}, Case{0x0E01, "Thai"},
                         Case{0x4E2D, "Hani"}, Case{0x3042, "Hira"}, Case{0x30A2, "Kana"}, Case{0xD55C, "Hang"},
                         Case{0x0416, "Cyrl"}, Case{U'7', ""}, Case{U' ', ""}, Case{U'!', ""}}) {
        EXPECT_EQ(TextRenderer::ScriptOf(c.cp), c.script) << static_cast<uint32_t>(c.cp);
    }
}

// Needs the system's Noto / DejaVu fonts (scripts/setup installs them).
class TextRendererFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (eng::Fonts::Resolve("Font/Default").empty() || eng::Fonts::Resolve("Font/LocalizeFont").empty()) {
            GTEST_SKIP() << "the Noto fonts are not installed";
        }
        ASSERT_EQ(TTF_Init(), 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        text = std::make_unique<TextRenderer>(renderer, [](const std::string& f) { return eng::Fonts::Resolve(f); });
    }
    // Runs even when SetUp skipped, hence the null checks. The order matters: the text renderer
    // goes first, while the SDL renderer its textures belong to still exists, then the renderer,
    // then the surface it draws on, and SDL_ttf last.
    void TearDown() override {
        text.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (TTF_WasInit()) TTF_Quit();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Held by pointer so that TearDown can destroy it before the renderer, which a plain member
    // would outlive.
    std::unique_ptr<TextRenderer> text;
};

TEST_F(TextRendererFontTest, MixedTextIsCutIntoRunsByFaceAndScript) {
    // Latin, then Thai, then Chinese, with spaces and digits in between.
    const auto runs = text->Itemize("Score 12 \xE0\xB8\x84\xE0\xB8\xB0\xE0\xB9\x81\xE0\xB8\x99\xE0\xB8\x99 "
                                    "\xE5\x88\x86\xE6\x95\xB0",
                                    "Font/Default", 32, false);
    // Three runs, not more: the digits and spaces did not open runs of their own.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].script, "Latn");
    EXPECT_EQ(runs[0].text, "Score 12 ");
    EXPECT_EQ(runs[1].script, "Thai");
    EXPECT_EQ(runs[2].script, "Hani");
    EXPECT_NE(runs[0].face, runs[1].face);
    EXPECT_NE(runs[1].face, runs[2].face);
    // A run's face is an index into this chain, so it means something only together with the same
    // font name.
    const auto& chain = text->ChainFor("Font/Default");
    EXPECT_NE(chain[runs[1].face].family.find("Thai"), std::string::npos) << chain[runs[1].face].family;
    EXPECT_NE(chain[runs[2].face].family.find("CJK"), std::string::npos) << chain[runs[2].face].family;
}

// The localised faces (CJK collections, Thai) are looked up only for texts that need them.
TEST_F(TextRendererFontTest, LocalisedFontsAreLookedUpOnlyForTheirScripts) {
    // Records each lookup in order. It is declared before the renderer whose callback refers to
    // it, so it outlives that callback.
    std::vector<std::string> asked;
    TextRenderer lazy(renderer, [&asked](const std::string& f) {
        asked.push_back(f);
        return eng::Fonts::Resolve(f);
    });
    ASSERT_NE(lazy.Render("Play 123!", "Font/Default", 32, false).texture, nullptr);
    ASSERT_NE(lazy.Render("\xC3\x89t\xC3\xA9 \xD0\x9B\xD1\x83", "Font/Default", 32, true).texture, nullptr);  // Latin, Cyrillic
    // Two renders, one of them bold and partly Cyrillic, cost a single lookup.
    EXPECT_EQ(asked, (std::vector<std::string>{"Font/Default"}));
    const size_t latinFaces = lazy.ChainFor("Font/Default").size();

    const auto runs = lazy.Itemize("Best \xE0\xB8\x84\xE0\xB8\xB0", "Font/Default", 32, false);  // Thai
    EXPECT_EQ(asked, (std::vector<std::string>{"Font/Default", "Font/LocalizeFont"}));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_GE(runs[1].face, latinFaces) << "the Thai run is drawn with a face added after the Latin ones";
    lazy.Render("\xE5\x88\x86", "Font/Default", 32, false);
    EXPECT_EQ(asked.size(), 2u) << "added once per chain";
}

TEST_F(TextRendererFontTest, RendersEveryLanguageAndCachesTheResult) {
    const char* samples[] = {"Best Score", "\xE6\x9C\x80\xE9\xAB\x98\xE5\x88\x86", "\xEC\xB5\x9C\xEA\xB3\xA0 \xEC\xA0\x90\xEC\x88\x98",
                             "\xE3\x83\x99\xE3\x82\xB9\xE3\x83\x88", "\xD0\x9B\xD1\x83\xD1\x87\xD1\x88\xD0\xB8\xD0\xB9",
                             "\xE0\xB8\x84\xE0\xB8\xB0\xE0\xB9\x81\xE0\xB8\x99\xE0\xB8\x99\xE0\xB8\xAA\xE0\xB8\xB9\xE0\xB8\x87",
                             "\xC4\x90i\xE1\xBB\x83m cao nh\xE1\xBA\xA5t", "En y\xC3\xBCksek"};
    for (const char* s : samples) {
        SCOPED_TRACE(s);
        const auto r = text->Render(s, "Font/Default", 40, false);
        ASSERT_NE(r.texture, nullptr);
        EXPECT_GT(r.width, 40);
        EXPECT_GE(r.height, 40);
        // The same pointer means the second call built nothing new.
        EXPECT_EQ(text->Render(s, "Font/Default", 40, false).texture, r.texture);  // cached
    }
    const auto twoLines = text->Render("one\ntwo", "Font/Default", 40, false);
    const auto oneLine = text->Render("one", "Font/Default", 40, false);
    EXPECT_GT(twoLines.height, oneLine.height * 3 / 2);
    EXPECT_EQ(text->Render("", "Font/Default", 40, false).texture, nullptr);

    // Unused texts are dropped after a while.
    for (uint64_t i = 0; i <= TextRenderer::kKeepFrames + 1; ++i) text->EndFrame();
    // The loop ends kKeepFrames + 2 frames without a Render in between, enough for each entry to
    // pass its limit.
    EXPECT_EQ(text->cachedTexts(), 0u);
}

TEST(TextRendererTest, OutlineOffsetsGoAroundOnTheSidesAndDiagonals) {
    struct Case {
        int radius, diagonal;
    };
    // The diagonal is the radius times about 0.707, rounded, which keeps the ring nearly round: 3
    // gives 2.12 and so 2, 4 gives 2.83 and so 3.
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{4, 3}, Case{10, 7}}) {
        SCOPED_TRACE(c.radius);
        const auto offsets = TextRenderer::OutlineOffsets(c.radius);
        ASSERT_EQ(offsets.size(), 8u);
        int sumX = 0;
        int sumY = 0;
        for (const auto& [x, y] : offsets) {
            EXPECT_TRUE((std::abs(x) == c.radius && y == 0) || (x == 0 && std::abs(y) == c.radius) ||
                        (std::abs(x) == c.diagonal && std::abs(y) == c.diagonal));
            sumX += x;
            sumY += y;
        }
        // Opposite offsets cancel out, so a zero sum shows that the ring leans to no side.
        EXPECT_EQ(sumX, 0);
        EXPECT_EQ(sumY, 0);
    }
}

// Reads the alpha of every pixel of a texture made by the text renderer.
std::vector<Uint8> Alpha(SDL_Renderer* renderer, SDL_Texture* texture, int w, int h) {
    // SDL reads pixels back from the current render target, not from a texture directly, so the
    // texture is first copied into a target of its own size.
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    // Copies the pixels as they are, alpha included, instead of mixing them with the target.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    // The texture still belongs to the text renderer's cache, so blending is turned on again for
    // later draws.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Must come before the target is reset, or it would read the fixture's surface. The pitch is
    // in bytes, four to a pixel.
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    std::vector<Uint8> alpha;
    for (Uint32 p : pixels) alpha.push_back(static_cast<Uint8>(p >> 24));
    return alpha;
}

TEST_F(TextRendererFontTest, OutlineCoversTheTextMovedAroundItAndIsCachedBesideIt) {
    const auto fill = text->Render("Hi", "Font/Default", 48, true);
    ASSERT_NE(fill.texture, nullptr);
    const auto ring = text->RenderOutline("Hi", "Font/Default", 48, true, 3);
    ASSERT_NE(ring.texture, nullptr);
    EXPECT_EQ(ring.pad, 3);
    // The padding of 3 is added on both sides, hence 6.
    EXPECT_EQ(ring.width, fill.width + 6);
    EXPECT_EQ(ring.height, fill.height + 6);
    EXPECT_NE(ring.texture, fill.texture);
    EXPECT_EQ(text->RenderOutline("Hi", "Font/Default", 48, true, 3).texture, ring.texture);
    // A radius of zero leaves nothing to draw, so there is no texture.
    EXPECT_EQ(text->RenderOutline("Hi", "Font/Default", 48, true, 0).texture, nullptr);
    const uint64_t built = text->builtCount();
    text->Render("Hi", "Font/Default", 48, true);
    // The plain text is still cached after its outline was made, so drawing it again builds
    // nothing.
    EXPECT_EQ(text->builtCount(), built);

    const auto a = Alpha(renderer, fill.texture, fill.width, fill.height);
    const auto o = Alpha(renderer, ring.texture, ring.width, ring.height);
    const auto at = [&](int x, int y) { return o[static_cast<size_t>(y) * static_cast<size_t>(ring.width) + static_cast<size_t>(x)]; };
    int solid = 0;
    for (int y = 0; y < fill.height; ++y) {
        for (int x = 0; x < fill.width; ++x) {
            // Soft edge pixels are passed over, since only a fully opaque one must give full
            // opacity in the ring.
            if (a[static_cast<size_t>(y) * static_cast<size_t>(fill.width) + static_cast<size_t>(x)] != 255) continue;
            ++solid;
            // A solid pixel of the text makes each of its eight moved places solid.
            for (const auto& [dx, dy] : TextRenderer::OutlineOffsets(3)) {
                // Text pixel x, y sits at x + 3, y + 3 in the ring. Offsets reach from -3 to 3, so
                // the index stays between 0 and the ring's last pixel.
                ASSERT_EQ(at(x + 3 + dx, y + 3 + dy), 255) << x << "," << y;
            }
        }
    }
    // Guards against a blank texture, for which the loop above would pass without checking a
    // pixel.
    EXPECT_GT(solid, 100);
    // The corners of the padded box stay clear.
    EXPECT_EQ(at(0, 0), 0);
    // No offset moves 3 on both axes, the diagonals being 2 and 2, so no text pixel can land on a
    // corner.
    EXPECT_EQ(at(ring.width - 1, ring.height - 1), 0);
}

}  // namespace
