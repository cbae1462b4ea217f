/*
 * Draws strings into white textures and keeps them for reuse. A request goes through Cached, which
 * on a miss has BuildSurface split the text into lines, Itemize cut each line into runs of one
 * face and script, and the rendered runs copied onto one surface; an outline is then derived from
 * that surface. Font chains and opened fonts are kept for the object's whole life, while the
 * textures live in a cache that needs EndFrame to count frames. Run indices refer to a chain that
 * may grow at its end during itemizing but is never reordered.
 */
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Log.h"

namespace eng {

namespace {

constexpr const char* kDefaultFont = "Font/Default";
constexpr const char* kLocalizeFont = "Font/LocalizeFont";

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontLoader loader)
    : renderer_(renderer), loader_(std::move(loader)) {}

// Fonts that failed to open are stored as null and are skipped here. SDL_ttf must still be
// initialised when this runs, since the fonts are closed through it.
TextRenderer::~TextRenderer() {
    Clear();
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
}

// Drops the cached texts only; chains and opened fonts stay, so rebuilding a text does not load
// its fonts again.
void TextRenderer::Clear() { texts_.Clear(); }

// The lead byte gives the number of continuation bytes, and each of those adds six bits. C3 A9
// gives 3 from the lead byte, then 3 * 64 + 0x29 = 0xE9.
std::vector<char32_t> TextRenderer::DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // One replacement character stands for the whole unfinished tail, and decoding stops
        // there. This check also keeps the loop below inside the text.
        if (i + static_cast<size_t>(extra) >= text.size()) {  // cut short at the end
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded on its
            // own: C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        // Four bytes can encode more than Unicode allows: F4 90 80 80 gives 0x110000, which is
        // replaced.
        out.push_back(cp > 0x10FFFF ? 0xFFFD : cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The reverse of DecodeUtf8: 0xE9 is written as C3 A9. Itemize uses it to rebuild the text of each
// run from code points.
void TextRenderer::AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The ranges do not overlap, so their order does not matter. A code point outside all of them
// counts as shared, and Itemize lets it take the script of the run before it.
std::string_view TextRenderer::ScriptOf(char32_t cp) {
    if (cp >= 0x0E00 && cp <= 0x0E7F) return "Thai";
    if (cp >= 0xAC00 && cp <= 0xD7AF) return "Hang";
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F)) return "Hang";
    if (cp >= 0x3040 && cp <= 0x309F) return "Hira";
    if (cp >= 0x30A0 && cp <= 0x30FF) return "Kana";
    if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0xF900 && cp <= 0xFAFF)) {
        return "Hani";
    }
    if (cp >= 0x0400 && cp <= 0x052F) return "Cyrl";
    if (cp >= 0x0370 && cp <= 0x03FF) return "Grek";
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
    // letters but are shared symbols.
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0x00C0 && cp <= 0x024F && cp != 0xD7 && cp != 0xF7) ||
        (cp >= 0x1E00 && cp <= 0x1EFF)) {
        return "Latn";
    }
    return "";  // digits, spaces, punctuation, symbols: shared
}

// Built on first use and kept. The returned reference stays valid when other chains are added,
// because a std::map does not move its elements; callers hold on to it while they work.
TextRenderer::Chain& TextRenderer::ChainOf(const std::string& font) {
    auto it = chains_.find(font);
    if (it != chains_.end()) return it->second;
    Chain chain;
    const auto add = [&chain](const std::vector<FontFace>& faces) {
        for (const auto& f : faces) {
            if (std::find(chain.faces.begin(), chain.faces.end(), f) == chain.faces.end()) chain.faces.push_back(f);
        }
    };
    if (loader_) {
        // An empty name or the default font itself gets just the default faces, so the loader is
        // not asked twice for the same list.
        if (!font.empty() && font != kDefaultFont) add(loader_(font));
        add(loader_(kDefaultFont));
    }
    // The localised font's own faces are the localised ones; without a loader nothing comes.
    chain.localized = !loader_ || font == kLocalizeFont;
    return chains_.emplace(font, std::move(chain)).first->second;
}

bool TextRenderer::AddLocalized(Chain& chain) {
    // Without a loader ChainOf has already set this flag, so the call to loader_ below never meets
    // an empty function.
    if (chain.localized) return false;
    // Set before loading, so the localised faces are requested at most once per chain, even if
    // none come.
    chain.localized = true;
    const size_t before = chain.faces.size();
    for (const auto& f : loader_(kLocalizeFont)) {
        if (std::find(chain.faces.begin(), chain.faces.end(), f) == chain.faces.end()) chain.faces.push_back(f);
    }
    return chain.faces.size() > before;
}

const std::vector<FontFace>& TextRenderer::ChainFor(const std::string& font) { return ChainOf(font).faces; }

// Returns one shared handle per file, face index, size and boldness. The handle belongs to fonts_,
// so callers must not close it.
TTF_Font* TextRenderer::Open(const FontFace& face, int pixelSize, bool bold) {
    FontKey key{face.path, face.index, pixelSize, bold};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font) {
        log::Warning("text: cannot open the font " + face.path + ": " + TTF_GetError());
    } else if (bold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A null font is stored as well, so a file that cannot be opened is tried and logged once per
    // size and style, not at every text.
    fonts_.emplace(std::move(key), font);
    return font;
}

// Each character either extends the last run or starts a new one. "Hi, " followed by Thai letters
// gives two runs: the comma and space stay with the Latin one if its face has them, and the change
// of script starts the second even when one face covers both.
std::vector<TextRenderer::Run> TextRenderer::Itemize(std::string_view line, const std::string& font, int pixelSize,
                                                     bool bold) {
    std::vector<Run> runs;
    Chain& fonts = ChainOf(font);
    if (fonts.faces.empty()) AddLocalized(fonts);
    const auto& chain = fonts.faces;
    if (chain.empty()) return runs;
    std::vector<TTF_Font*> opened(chain.size(), nullptr);
    std::vector<bool> tried(chain.size(), false);
    // Opens a face only when a character really gets as far as asking for it, so later faces in
    // the chain may never be loaded.
    const auto fontAt = [&](size_t i) {
        if (!tried[i]) {
            opened[i] = Open(chain[i], pixelSize, bold);
            tried[i] = true;
        }
        return opened[i];
    };
    const auto provides = [&](size_t i, char32_t cp) {
        TTF_Font* f = fontAt(i);
        return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
    };

    for (char32_t cp : DecodeUtf8(line)) {
        const std::string_view script = ScriptOf(cp);
        // Shared characters stay in the current run when its face has them.
        if (!runs.empty() && script.empty() && provides(runs.back().face, cp)) {
            AppendUtf8(runs.back().text, cp);
            continue;
        }
        size_t face = 0;
        bool found = false;
        // The search starts at the front for each character, so an earlier face wins even when the
        // current run's face has the glyph too.
        for (size_t i = 0; i < chain.size() && !found; ++i) {
            if (provides(i, cp)) {
                face = i;
                found = true;
            }
        }
        // None of the faces so far has it: bring in the localised faces and try those.
        if (!found && AddLocalized(fonts)) {
            // `chain` refers to the vector that has just grown, so both side tables must grow with
            // it before fontAt uses the new indices. Faces already tried keep their results.
            opened.resize(chain.size(), nullptr);
            tried.resize(chain.size(), false);
            for (size_t i = 0; i < chain.size() && !found; ++i) {
                if (provides(i, cp)) {
                    face = i;
                    found = true;
                }
            }
        }
        if (!found) {
            // Nobody has it: the first face that opens draws its missing-glyph box.
            for (size_t i = 0; i < chain.size(); ++i) {
                // If no face opens at all, `face` stays 0 and BuildSurface skips the run.
                if (fontAt(i)) {
                    face = i;
                    break;
                }
            }
        }
        // A shared character takes the script of the run before it, or "Latn" at the start of a
        // line, because the shaper needs some script.
        std::string runScript(script.empty() ? (runs.empty() ? "Latn" : runs.back().script) : std::string(script));
        // A shared character finds the same face here only when no face has its glyph; otherwise
        // the check at the top of the loop would have taken it.
        if (!runs.empty() && runs.back().face == face && (script.empty() || runs.back().script == runScript)) {
            AppendUtf8(runs.back().text, cp);
            continue;
        }
        Run run{face, runScript, {}};
        AppendUtf8(run.text, cp);
        runs.push_back(std::move(run));
    }
    return runs;
}

TextRenderer::Rendered TextRenderer::Render(const std::string& text, const std::string& font, int pixelSize,
                                            bool bold) {
    return Cached(text, font, pixelSize, bold, 0);
}

TextRenderer::Rendered TextRenderer::RenderOutline(const std::string& text, const std::string& font, int pixelSize,
                                                   bool bold, int radius) {
    if (radius <= 0) return {};
    // The radius is limited before it becomes part of the key and the pad, so a request for 100
    // shares the entry for 64 and reports a pad of 64.
    return Cached(text, font, pixelSize, bold, std::min(radius, 64));
}

TextRenderer::Rendered TextRenderer::Cached(const std::string& text, const std::string& font, int pixelSize, bool bold,
                                            int outline) {
    if (text.empty() || pixelSize <= 0) return {};
    // Clamped before the key is made, so all sizes above 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The view key borrows both strings, so a hit copies no text; an owning key is made only for
    // an insert.
    const TextKeyView key{text, font, pixelSize, bold, outline};
    auto* entry = texts_.Find(key);
    if (!entry) {
        SDL_Texture* texture = nullptr;
        if (SDL_Surface* surface = BuildSurface(text, font, pixelSize, bold)) {
            if (outline > 0) {
                SDL_Surface* ring = OutlineSurface(surface, outline);
                // The plain text surface is only the source of the ring and is freed even when no
                // ring could be made.
                SDL_FreeSurface(surface);
                surface = ring;
            }
            texture = surface ? ToTexture(surface) : nullptr;
            if (surface) SDL_FreeSurface(surface);
        }
        ++builtCount_;
        // A text that draws nothing is remembered too, so it is not built again every frame.
        entry = &texts_.Insert(TextKey{text, font, pixelSize, bold, outline}, texture);
    }
    Rendered r;
    r.texture = entry->texture;
    if (r.texture) {
        r.width = entry->width;
        r.height = entry->height;
        r.pad = outline;
    }
    return r;
}

// The diagonals are shortened to about 0.7 of the radius so that they lie roughly as far out as
// the sides: radius 10 gives 7, at a distance of about 9.9.
std::vector<std::pair<int, int>> TextRenderer::OutlineOffsets(int radius) {
    const int d = static_cast<int>(std::lround(0.7f * static_cast<float>(radius)));
    return {{radius, 0}, {-radius, 0}, {0, radius}, {0, -radius}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
}

// The result is larger by `radius` on every side. No offset exceeds the radius, so each moved copy
// stays inside the buffer. The caller still owns `text` and also gets the new surface.
SDL_Surface* TextRenderer::OutlineSurface(SDL_Surface* text, int radius) {
    const int w = text->w + 2 * radius;
    const int h = text->h + 2 * radius;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Coverage of the union of the moved copies: 1 - product of (1 - coverage), which is what
    // drawing the copies one over another in one colour gives.
    std::vector<int> clear(static_cast<size_t>(w) * static_cast<size_t>(h), 255 * 255);
    const auto offsets = OutlineOffsets(radius);
    const auto* src = static_cast<const Uint8*>(text->pixels);
    for (const auto& [ox, oy] : offsets) {
        for (int y = 0; y < text->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(src + static_cast<ptrdiff_t>(y) * text->pitch);
            int* dst = clear.data() + static_cast<size_t>(y + radius + oy) * static_cast<size_t>(w) +
                       static_cast<size_t>(radius + ox);
            // BuildSurface delivers ARGB8888, so the top byte is the alpha. `clear` holds the part
            // still uncovered, scaled by 255 * 255 to keep precision over eight passes: an alpha
            // of 128 takes 65025 to 32385, and 255 takes it to 0.
            for (int x = 0; x < text->w; ++x) {
                const int a = static_cast<int>(row[x] >> 24);
                if (a != 0) dst[x] = dst[x] * (255 - a) / 255;
            }
        }
    }
    auto* pixels = static_cast<Uint8*>(out->pixels);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<ptrdiff_t>(y) * out->pitch);
        const int* c = clear.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            // Rounds back to 0..255: 65025 gives alpha 0, 32385 gives 128 and 0 gives 255.
            const int alpha = 255 - (c[x] + 127) / 255;
            row[x] = (static_cast<Uint32>(alpha) << 24) | 0x00FFFFFFu;
        }
    }
    return out;
}

SDL_Texture* TextRenderer::ToTexture(SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Measures and renders all pieces first, since the size of the target is known only after the last
// line. The caller frees the returned surface; null means there is nothing to draw.
SDL_Surface* TextRenderer::BuildSurface(const std::string& text, const std::string& font, int pixelSize, bool bold) {
    Chain& fonts = ChainOf(font);
    if (fonts.faces.empty()) AddLocalized(fonts);
    const auto& chain = fonts.faces;
    if (chain.empty()) {
        if (!warnedNoFonts_) log::Warning("text: no font is installed; texts are not drawn");
        warnedNoFonts_ = true;
        return nullptr;
    }

    struct Piece {
        SDL_Surface* surface;
        int x;
        int ascent;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
        int ascent = 0;
        int descent = 0;
    };
    std::vector<Line> lines;
    size_t start = 0;
    // The equality lets a text ending in '\n' yield a last empty line: for "a\n" the second pass
    // starts at 2, the text's length.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Line line;
        // The first face sets a minimum height, so an empty line between two others still takes up
        // space.
        TTF_Font* first = Open(chain.front(), pixelSize, bold);
        if (first) {
            line.ascent = TTF_FontAscent(first);
            // SDL_ttf reports the descent as a negative number; here it is kept as a positive
            // depth below the baseline.
            line.descent = -TTF_FontDescent(first);
        }
        for (const Run& run : Itemize(std::string_view(text).substr(start, end - start), font, pixelSize, bold)) {
            // Itemize may have added faces to this chain, and run.face can point at one of them.
            // `chain` is a reference, so it sees them.
            TTF_Font* f = Open(chain[run.face], pixelSize, bold);
            if (!f) continue;
            // The font handle is shared between runs and texts, so the script must be set again
            // before each rendering.
            TTF_SetFontScriptName(f, run.script.c_str());
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            const int ascent = TTF_FontAscent(f);
            line.ascent = std::max(line.ascent, ascent);
            line.descent = std::max(line.descent, s->h - ascent);
            line.pieces.push_back(Piece{s, line.width, ascent});
            line.width += s->w;
        }
        lines.push_back(std::move(line));
        if (end == text.size()) break;
        start = end + 1;
    }

    int width = 0;
    int height = 0;
    for (const Line& l : lines) {
        width = std::max(width, l.width);
        height += l.ascent + l.descent;
    }
    SDL_Surface* target = nullptr;
    if (width > 0 && height > 0) {
        target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (target) {
            // Transparent white rather than transparent black: the texture is filtered linearly,
            // and black neighbours would darken the edges of the glyphs.
            SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 255, 255, 255, 0));
            int y = 0;
            for (const Line& l : lines) {
                const int x0 = (width - l.width) / 2;  // lines centred; the box is aligned by the caller
                for (const Piece& p : l.pieces) {
                    // Copies colour and alpha unchanged instead of blending. The pieces of a line
                    // lie side by side, so none overwrites another.
                    SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
                    // Puts all faces of a line on one baseline: with a line ascent of 20, a piece
                    // with ascent 15 is placed 5 pixels lower.
                    SDL_Rect dst{x0 + p.x, y + l.ascent - p.ascent, p.surface->w, p.surface->h};
                    SDL_BlitSurface(p.surface, nullptr, target, &dst);
                }
                y += l.ascent + l.descent;
            }
        }
    }
    // The pieces are freed here whether or not a target was made.
    for (Line& l : lines) {
        for (Piece& p : l.pieces) SDL_FreeSurface(p.surface);
    }
    return target;
}

void TextRenderer::EndFrame() { texts_.EndFrame(); }

}  // namespace eng
