// The null backend: measures text by rule and remembers where screenshots were asked for.
#include "runtime/null_backend.hpp"

namespace blokkelo {

// Before load, or for an index outside the table, the size is 48, so text can still be measured.
double null_backend::font_size(int font) const {
    if (assets_ == nullptr || font < 0 || static_cast<std::size_t>(font) >= assets_->fonts.size())
        return 48;
    return assets_->fonts[static_cast<std::size_t>(font)].size;
}

// Letter spacing is a fraction of the font size: at size 48 with no spacing, "aé" is three bytes
// but two code points, giving 2 * 48 * 0.5 = 48.
double null_backend::text_width(int font, std::string_view text) {
    std::size_t points = 0;
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++points;  // count lead bytes only
    return static_cast<double>(points) * font_size(font) * (0.5 + letter_spacing(font));
}

double null_backend::letter_spacing(int font) const {
    if (assets_ == nullptr || font < 0 || static_cast<std::size_t>(font) >= assets_->fonts.size())
        return 0;
    return assets_->fonts[static_cast<std::size_t>(font)].letter_spacing;
}

double null_backend::line_height(int font) { return font_size(font) * 1.25; }

bool null_backend::save_png(const std::string& path) {
    // The path is kept even when the answer is false; no file is written.
    saved_.push_back(path);
    return frames_drawn() > 0;
}

}  // namespace blokkelo
