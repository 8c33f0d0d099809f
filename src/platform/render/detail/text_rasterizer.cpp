/*
 * Turns styled text runs into a premultiplied RGBA canvas. Text passes through three stages: runs
 * are cut into measured pieces, pieces are gathered into lines, and glyphs are blended onto a
 * canvas sized from those lines. Pieces point into the runs and lines point into the pieces, so
 * the earlier vectors must stay alive and unchanged until drawing ends. Fonts are opened on first
 * use and cached by pixel size and weight. Their paths come from a search running on another
 * thread, and the first cache miss waits for it.
 */
#include "platform/render/detail/text_rasterizer.h"

#include "platform/engine/log.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <functional>
#include <tuple>

namespace platform::render::detail {
namespace {

constexpr std::string_view kModule = "render";

// The file fontconfig picks for a pattern such as "Comic Neue,sans-serif:weight=bold".
std::string find_font_file(const char* pattern_text) {
    // Stays empty when the pattern cannot be parsed or nothing matches, and callers read an empty
    // path as "no font".
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
    if (pattern == nullptr) {
        return path;
    }
    // FcFontMatch expects a pattern that has been through both substitutions, configuration rules
    // first and then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to the match, so it is copied before the match is destroyed.
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

// One stretch of a line: a word part, spaces, or a line break, in the style of one run.
struct Piece {
    enum class Kind { Word, Space, Break };
    Kind kind;
    std::string text;
    const TextRun* run;
    TTF_Font* font;
    int width = 0;
};

// break_into_lines fills the pieces and the width; ascent and height stay 0 until render looks at
// the fonts used.
struct Line {
    std::vector<const Piece*> pieces;
    int width = 0;
    int ascent = 0;
    int height = 0;
};

// "a b\nc" becomes Word, Space, Word, Break, Word. Cutting at the ASCII bytes for space and
// newline cannot split a UTF-8 character, since the bytes of a multi-byte character are all above
// 127. A run boundary also ends a piece, so a word styled halfway through gives two adjacent Word
// pieces.
std::vector<Piece> split_into_pieces(const std::vector<TextRun>& runs,
                                     const std::function<TTF_Font*(const TextRun&)>& font_of) {
    std::vector<Piece> pieces;
    for (const TextRun& run : runs) {
        TTF_Font* font = font_of(run);
        std::size_t i = 0;
        while (i < run.text.size()) {
            const char c = run.text[i];
            if (c == '\n') {
                pieces.push_back({Piece::Kind::Break, "", &run, font});
                ++i;
                continue;
            }
            const bool space = c == ' ';
            std::size_t end = i;
            while (end < run.text.size() && run.text[end] != '\n' &&
                   (run.text[end] == ' ') == space) {
                ++end;
            }
            Piece piece{space ? Piece::Kind::Space : Piece::Kind::Word, run.text.substr(i, end - i),
                        &run, font};
            TTF_SizeUTF8(font, piece.text.c_str(), &piece.width, nullptr);
            pieces.push_back(std::move(piece));
            i = end;
        }
    }
    return pieces;
}

// Greedy line filling: a word (consecutive word pieces, possibly of several runs) moves to a new
// line when it would pass the wrap width; spaces at the end of a line are dropped.
std::vector<Line> break_into_lines(const std::vector<Piece>& pieces, int wrap_width) {
    std::vector<Line> lines(1);
    std::vector<const Piece*> pending_spaces;
    int pending_width = 0;
    std::size_t i = 0;
    while (i < pieces.size()) {
        const Piece& piece = pieces[i];
        if (piece.kind == Piece::Kind::Break) {
            // The break is kept on the line it ends, so that a blank line still has a piece whose
            // font gives it a height.
            lines.back().pieces.push_back(&piece);
            lines.emplace_back();
            pending_spaces.clear();
            pending_width = 0;
            ++i;
            continue;
        }
        if (piece.kind == Piece::Kind::Space) {
            pending_spaces.push_back(&piece);
            pending_width += piece.width;
            ++i;
            continue;
        }
        // Adjacent word pieces are summed first, so a change of style inside a word is never a
        // place to wrap.
        std::size_t end = i;
        int word_width = 0;
        while (end < pieces.size() && pieces[end].kind == Piece::Kind::Word) {
            word_width += pieces[end].width;
            ++end;
        }
        Line* line = &lines.back();
        // With a wrap width of 100, a line of 60 and a space of 5, a word of 35 stays (100) and
        // one of 40 moves (105). A line without pieces accepts any word, so an overlong one is
        // neither split nor preceded by an empty line.
        if (wrap_width > 0 && !line->pieces.empty() &&
            line->width + pending_width + word_width > wrap_width) {
            line = &lines.emplace_back();
        } else {
            // Spaces join the line once a word follows them on it, which keeps indentation at the
            // start of a line and leaves trailing spaces out of the width used for alignment.
            line->pieces.insert(line->pieces.end(), pending_spaces.begin(), pending_spaces.end());
            line->width += pending_width;
        }
        pending_spaces.clear();
        pending_width = 0;
        for (; i < end; ++i) {
            line->pieces.push_back(&pieces[i]);
        }
        line->width += word_width;
    }
    return lines;
}

// Draws white glyph coverage in `color` over the canvas at (x, y), premultiplied "over".
void composite(const SDL_Surface& glyphs, const Color& color, int x, int y,
               PremultipliedPixels& canvas) {
    // Colour channels are multiplied by alpha up front because the canvas is premultiplied; the
    // fourth factor is alpha itself.
    const float scale[4] = {color.r * color.a, color.g * color.a, color.b * color.a, color.a};
    for (int row = 0; row < glyphs.h; ++row) {
        const int cy = y + row;
        if (cy < 0 || cy >= canvas.height) {
            continue;
        }
        // Rows lie `pitch` bytes apart, which may be more than four times the width, so the step
        // is made in bytes before reading pixels as words.
        const auto* source = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(glyphs.pixels) + row * glyphs.pitch);
        for (int column = 0; column < glyphs.w; ++column) {
            const int cx = x + column;
            const float coverage = static_cast<float>(source[column] >> 24) / 255.0f;
            if (cx < 0 || cx >= canvas.width || coverage <= 0.0f) {
                continue;
            }
            std::uint8_t* out =
                &canvas.rgba[(static_cast<std::size_t>(cy) * canvas.width + cx) * 4];
            // Opaque red at coverage 0.2 over opaque white keeps 0.8 of the canvas: red is 51 +
            // 204 = 255, green and blue 0 + 204 = 204, alpha 255.
            const float keep = 1.0f - scale[3] * coverage;
            for (int c = 0; c < 4; ++c) {
                const float value = scale[c] * coverage * 255.0f + out[c] * keep;
                out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
            }
        }
    }
}

} // namespace

TextRasterizer::TextRasterizer() {
    started_ = TTF_Init() == 0;
    if (!started_) {
        log_error(kModule, std::string("cannot start SDL_ttf: ") + TTF_GetError());
        // Leaves `font_files_` without a result to wait for, so find_fonts returns at once and
        // font() yields null for each request.
        return;
    }
    // Fontconfig reads its configuration and font lists first, which takes a good part of
    // start-up; it does so beside the rest of it, until the first text needs the answer.
    font_files_ = std::async(std::launch::async, [] {
        return std::pair(find_font_file("Comic Neue,sans-serif:weight=regular"),
                         find_font_file("Comic Neue,sans-serif:weight=bold"));
    });
}

// get() blocks until the search ends and leaves the future invalid, which turns later calls into
// no-ops.
void TextRasterizer::find_fonts() {
    if (!font_files_.valid()) {
        return;
    }
    std::tie(regular_path_, bold_path_) = font_files_.get();
    if (regular_path_.empty()) {
        log_error(kModule, "fontconfig found no font for text");
    }
}

TextRasterizer::~TextRasterizer() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit. Null entries
    // stand for fonts that failed to open.
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    if (started_) {
        TTF_Quit();
    }
}

TTF_Font* TextRasterizer::font(int size_px, bool bold) {
    const auto key = std::make_pair(size_px, bold);
    if (const auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    find_fonts();
    TTF_Font* opened = nullptr;
    if (started_ && !regular_path_.empty()) {
        // A family without its own bold file gets the regular face emboldened.
        const bool own_bold = bold && !bold_path_.empty() && bold_path_ != regular_path_;
        const std::string& path = own_bold ? bold_path_ : regular_path_;
        opened = TTF_OpenFont(path.c_str(), size_px);
        if (opened == nullptr) {
            log_error(kModule, path + ": cannot open font (" + TTF_GetError() + ")");
        } else if (bold && !own_bold) {
            TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
        }
    }
    // A failure is cached as null too, so each size and weight is tried and logged once rather
    // than at every render.
    fonts_[key] = opened;
    return opened;
}

PremultipliedPixels TextRasterizer::render(const std::vector<TextRun>& runs,
                                           const TextStyle& style) {
    TTF_Font* base = font(style.size_px, false);
    if (base == nullptr) {
        return {1, 1, std::vector<std::uint8_t>(4, 0)};
    }
    // Runs without a usable font are left out here, so the later stages can rely on a non-null
    // font in each piece.
    std::vector<TextRun> usable;
    for (const TextRun& run : runs) {
        if (font(run.size_px, run.bold) != nullptr) {
            usable.push_back(run);
        }
    }
    const std::vector<Piece> pieces = split_into_pieces(
        usable, [this](const TextRun& run) { return font(run.size_px, run.bold); });
    std::vector<Line> lines = break_into_lines(pieces, style.wrap_width_px);

    // When wrapping, the canvas is as wide as the wrap width even if the lines are shorter, and
    // alignment is relative to that; otherwise the widest line decides.
    int width = std::max(style.wrap_width_px, 0);
    int height = 0;
    for (Line& line : lines) {
        // The base font sizes a line that has no pieces, such as the one after a final newline.
        // Other lines start again from 0, so that small text is not spaced as widely as the base
        // size.
        line.ascent = TTF_FontAscent(base);
        line.height = TTF_FontLineSkip(base);
        if (!line.pieces.empty()) {
            line.ascent = 0;
            line.height = 0;
        }
        for (const Piece* piece : line.pieces) {
            line.ascent = std::max(line.ascent, TTF_FontAscent(piece->font));
            line.height = std::max(line.height, TTF_FontLineSkip(piece->font));
        }
        if (style.wrap_width_px <= 0) {
            width = std::max(width, line.width);
        }
        height += line.height;
    }
    PremultipliedPixels canvas{std::max(width, 1), std::max(height, 1), {}};
    canvas.rgba.assign(static_cast<std::size_t>(canvas.width) * canvas.height * 4, 0);

    int top = 0;
    for (const Line& line : lines) {
        int x = 0;
        if (style.align == TextAlign::Center) {
            // A line of 150 on a width of 200 starts at 25. An overlong word can make this
            // negative, and composite then skips the pixels outside the canvas.
            x = (width - line.width) / 2;
        } else if (style.align == TextAlign::Right) {
            x = width - line.width;
        }
        for (const Piece* piece : line.pieces) {
            if (piece->kind == Piece::Kind::Break) {
                continue;
            }
            if (piece->kind == Piece::Kind::Word) {
                // Rendered in white so that the surface's alpha carries the glyph coverage and
                // composite supplies the run's colour.
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(piece->font, piece->text.c_str(),
                                                             SDL_Color{255, 255, 255, 255});
                if (glyphs != nullptr) {
                    // Puts all pieces on one baseline: with a line ascent of 30, a piece whose
                    // ascent is 18 starts 12 pixels lower.
                    composite(*glyphs, piece->run->color, x,
                              top + line.ascent - TTF_FontAscent(piece->font), canvas);
                    SDL_FreeSurface(glyphs);
                }
            }
            // Advances for spaces and for words that failed to render as well, keeping later
            // pieces where the layout measured them.
            x += piece->width;
        }
        top += line.height;
    }
    return canvas;
}

} // namespace platform::render::detail
