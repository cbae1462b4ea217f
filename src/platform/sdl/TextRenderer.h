// Text through SDL2_ttf with a per-character font fallback chain. SDL2_ttf draws each string
// with one face, so a text is cut into runs: each character goes to the first face of the
// chain that has its glyph (spaces and punctuation stay with the run they are in), and each
// run is shaped with its script (Thai needs it, else its marks collide). Lines are split on
// '\n'. The result is one white texture per text, tinted when drawn, cached by text, font and
// pixel size, and dropped when unused for a while.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Fonts.h"

struct SDL_Renderer;
struct SDL_Texture;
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

    // The chain used for a font path: its own faces, then the default and the localised
    // fonts (each face once).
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

    static constexpr uint64_t kKeepFrames = 90;

private:
    using FontKey = std::tuple<std::string, int, int, bool>;  // file, face index, size, bold
    using TextKey = std::tuple<std::string, std::string, int, bool>;
    struct CachedText {
        Rendered rendered;
        uint64_t lastUsed = 0;
    };

    TTF_Font* Open(const FontFace& face, int pixelSize, bool bold);
    Rendered Build(const std::string& text, const std::string& font, int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    FontLoader loader_;
    std::map<std::string, std::vector<FontFace>> chains_;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<TextKey, CachedText> texts_;
    uint64_t frame_ = 0;
    bool warnedNoFonts_ = false;
};

}  // namespace eng
