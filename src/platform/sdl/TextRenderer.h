// Text through SDL2_ttf with a per-character font fallback chain. SDL2_ttf draws each string
// with one face, so a text is cut into runs: each character goes to the first face of the
// chain that has its glyph (spaces and punctuation stay with the run they are in), and each
// run is shaped with its script (Thai needs it, else its marks collide). Lines are split on
// '\n'. The result is one white texture per text, tinted when drawn, cached by text, font,
// pixel size and style (colour is applied when drawing), least recently used first out under
// a byte budget, and dropped when unused for a while. An outline is one more white texture
// per text, the union of the text moved around it, so that it draws in one go.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Fonts.h"
#include "platform/sdl/TextureLru.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class TextRenderer {
public:
    // The fallback chain behind a font resource path ("Font/Default", a shipped font...).
    using FontLoader = std::function<std::vector<FontFace>(const std::string&)>;

    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int pad = 0;  // outlines: extra pixels on each side around the text
    };

    // A stretch of one line drawn with one face and one script.
    struct Run {
        size_t face = 0;       // index into the chain
        std::string script;    // ISO 15924 code given to the shaper ("Latn", "Thai", "Hani"...)
        std::string text;      // UTF-8
        bool operator==(const Run&) const = default;
    };

    TextRenderer(SDL_Renderer* renderer, FontLoader loader);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The text drawn in white at `pixelSize`; null texture for an empty text or no fonts.
    Rendered Render(const std::string& text, const std::string& font, int pixelSize, bool bold);
    // The outline of the same text `radius` pixels wide in white (pad = radius); null
    // texture when the text draws nothing or the radius is not positive.
    Rendered RenderOutline(const std::string& text, const std::string& font, int pixelSize, bool bold, int radius);

    // The eight offsets of an outline `radius` pixels wide (sides and diagonals).
    static std::vector<std::pair<int, int>> OutlineOffsets(int radius);

    // The chain used for a font path: its own faces, then the default fonts, then (once a
    // character none of those has is met) the localised fonts; each face once. The localised
    // faces (CJK and Thai, large collections) are looked up and opened only for the texts
    // that need them.
    const std::vector<FontFace>& ChainFor(const std::string& font);
    // Splits one line into runs over the chain opened at `pixelSize`.
    std::vector<Run> Itemize(std::string_view line, const std::string& font, int pixelSize, bool bold);

    // The script a code point belongs to, or "" for characters shared by every script.
    static std::string_view ScriptOf(char32_t codePoint);
    // Decodes UTF-8; malformed bytes become U+FFFD.
    static std::vector<char32_t> DecodeUtf8(std::string_view text);
    static void AppendUtf8(std::string& out, char32_t codePoint);

    void EndFrame();
    void Clear();
    size_t cachedTexts() const { return texts_.size(); }
    size_t cachedBytes() const { return texts_.bytes(); }
    void SetBudget(size_t bytes) { texts_.SetBudget(bytes); }
    uint64_t builtCount() const { return builtCount_; }

    static constexpr uint64_t kKeepFrames = 90;
    static constexpr size_t kDefaultBudget = size_t{32} << 20;

private:
    using FontKey = std::tuple<std::string, int, int, bool>;  // file, face index, size, bold
    // text, font, pixel size, bold, outline radius (0: the text itself)
    template <typename S>
    struct BasicTextKey {
        S text;
        S font;
        int size = 0;
        bool bold = false;
        int outline = 0;
    };
    using TextKey = BasicTextKey<std::string>;
    using TextKeyView = BasicTextKey<std::string_view>;
    struct TextKeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            if (const int c = std::string_view(a.text).compare(std::string_view(b.text)); c != 0) return c < 0;
            if (const int c = std::string_view(a.font).compare(std::string_view(b.font)); c != 0) return c < 0;
            return std::tie(a.size, a.bold, a.outline) < std::tie(b.size, b.bold, b.outline);
        }
    };

    struct Chain {
        std::vector<FontFace> faces;
        bool localized = false;  // the localised faces are in
    };
    Chain& ChainOf(const std::string& font);
    // Appends the localised faces to `chain` if they are not in yet; false when nothing new came.
    bool AddLocalized(Chain& chain);
    TTF_Font* Open(const FontFace& face, int pixelSize, bool bold);
    // The text in white on transparent (ARGB8888), or null.
    SDL_Surface* BuildSurface(const std::string& text, const std::string& font, int pixelSize, bool bold);
    static SDL_Surface* OutlineSurface(SDL_Surface* text, int radius);
    SDL_Texture* ToTexture(SDL_Surface* surface);
    Rendered Cached(const std::string& text, const std::string& font, int pixelSize, bool bold, int outline);

    SDL_Renderer* renderer_;
    FontLoader loader_;
    std::map<std::string, Chain> chains_;
    std::map<FontKey, TTF_Font*> fonts_;
    TextureLru<TextKey, TextKeyLess> texts_{kDefaultBudget, kKeepFrames};
    uint64_t builtCount_ = 0;
    bool warnedNoFonts_ = false;
};

}  // namespace eng
