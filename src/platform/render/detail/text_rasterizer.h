// Lays out styled text runs and rasterises them with SDL2_ttf into premultiplied pixels.
#pragma once

#include "platform/render/detail/pixels.h"
#include "platform/render/detail/rich_text.h"

#include <future>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace platform::render::detail {

// Owns the fonts (Comic Neue through fontconfig, any sans face otherwise) at each size used.
class TextRasterizer {
public:
    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // The runs laid out in lines (wrapping at spaces when wrap_width_px > 0) and aligned;
    // at least 1x1 pixels, transparent when there is no font or no text.
    PremultipliedPixels render(const std::vector<TextRun>& runs, const TextStyle& style);

private:
    TTF_Font* font(int size_px, bool bold);
    // Takes the font files fontconfig found, once.
    void find_fonts();

    bool started_ = false;
    std::future<std::pair<std::string, std::string>> font_files_; // regular, bold
    std::string regular_path_;
    std::string bold_path_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

} // namespace platform::render::detail
