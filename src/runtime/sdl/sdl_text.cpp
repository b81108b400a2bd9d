// Measures and draws text with SDL_ttf, each line rendered once and kept as a texture.
#include "runtime/sdl/sdl_text.hpp"

#include <cmath>
#include <utility>

#include "runtime/diagnostics.hpp"

namespace blokkelo::sdl_detail {

namespace {

// Lines no frame of the game has shown for this many frames leave the cache (a screen left
// behind lets go of its texts three seconds later); the cache is swept this often.
constexpr long long text_keep_frames = 180;
constexpr long long text_sweep_every = 60;
constexpr std::size_t text_cache_limit = 1500;
constexpr std::size_t width_cache_limit = 4096;

// The number of letters (UTF-8 sequences) in a text.
int letters_in(std::string_view text) {
    int n = 0;
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// The room added to each letter at the font's current size, in whole pixels so that measuring
// and drawing agree to the pixel.
int sdl_text::spacing_pixels(const font_slot& f) {
    return static_cast<int>(std::lround(f.def.letter_spacing * f.pixels));
}

// A spaced line is measured with its letters' room added; it is drawn as one word, centred in
// that wider measure, so the letters of one text stay together and texts set one after another
// stand apart.
int sdl_text::pixel_width(font_slot& f, const std::string& text) {
    int w = 0;
    int h = 0;
    if (sdl_ttf()->size_utf8(f.font.get(), text.c_str(), &w, &h) != 0) return 0;
    return w + letters_in(text) * spacing_pixels(f);
}

void sdl_text::load(const std::vector<font_def>& fonts, std::string font_dir) {
    fonts_.clear();
    for (const font_def& d : fonts) {
        font_slot f;
        f.def = d;
        fonts_.push_back(std::move(f));
    }
    dir_ = std::move(font_dir);
    reported_.clear();
}

void sdl_text::close() { fonts_.clear(); }

void sdl_text::drop_textures() {
    for (font_slot& f : fonts_) f.lines.clear();
}

// The font at the pixel size of `scale`, or nullptr when it cannot be opened.
sdl_text::font_slot* sdl_text::at_scale(int font, double scale) {
    if (font < 0 || static_cast<std::size_t>(font) >= fonts_.size()) {
        if (reported_.insert(font).second) diagnostics() << "sdl: no font number " << font << '\n';
        return nullptr;
    }
    font_slot& f = fonts_[static_cast<std::size_t>(font)];
    if (f.failed) return nullptr;
    const int px = to_pixels(f.def.size, scale);
    if (f.font && f.pixels == px) return &f;
    f.widths.clear();
    f.lines.clear();
    if (!f.font) {
        const std::string path = dir_ + "/" + std::string(f.def.file);
        f.font.reset(sdl_ttf()->open_font(path.c_str(), px));
        if (!f.font) {
            f.failed = true;
            diagnostics() << "sdl: cannot open font " << path << ": " << SDL_GetError() << '\n';
            return nullptr;
        }
    } else if (sdl_ttf()->set_font_size(f.font.get(), px) != 0) {
        f.failed = true;
        f.font.reset();
        diagnostics() << "sdl: cannot size font " << f.def.name << ": " << SDL_GetError() << '\n';
        return nullptr;
    }
    f.pixels = px;
    return &f;
}

double sdl_text::width(int font, std::string_view text, double scale) {
    if (text.empty()) return 0;
    font_slot* f = at_scale(font, scale);
    if (!f) return 0;
    auto it = f->widths.find(text);
    if (it == f->widths.end()) {
        if (f->widths.size() >= width_cache_limit) f->widths.clear();
        std::string line(text);
        const int w = pixel_width(*f, line);
        it = f->widths.emplace(std::move(line), static_cast<double>(w)).first;
    }
    return it->second / scale;
}

double sdl_text::line_height(int font, double scale) {
    font_slot* f = at_scale(font, scale);
    if (!f) {
        if (font >= 0 && static_cast<std::size_t>(font) < fonts_.size())
            return fonts_[static_cast<std::size_t>(font)].def.size;
        return 0;
    }
    return sdl_ttf()->font_line_skip(f->font.get()) / scale;
}

void sdl_text::draw(SDL_Renderer* renderer, const view_mapping& mapping, double scale, int font,
                    std::string_view text, double x, double y, colour c, double alpha,
                    double extra) {
    const Uint8 a = to_byte(alpha);
    if (text.empty() || a == 0 || !(extra > 0)) return;
    font_slot* f = at_scale(font, scale);
    if (!f) return;
    auto it = f->lines.find(text);
    if (it == f->lines.end()) {
        std::string line(text);
        surface_ptr img(sdl_ttf()->render_utf8_blended(f->font.get(), line.c_str(),
                                                       SDL_Color{255, 255, 255, 255}));
        text_line entry;
        if (img) {
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer, img.get()));
            entry.w = img->w;
            entry.h = img->h;
            entry.spans = coverage_of(img.get(), 8);
        }
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        }
        ++rasterised_;
        it = f->lines.emplace(std::move(line), std::move(entry)).first;
    }
    text_line& entry = it->second;
    entry.last_used = frame_;
    if (!entry.texture) return;
    // A spaced line's room is shared out at its two ends.
    double left = mapping.to_display_x(x) + letters_in(text) * spacing_pixels(*f) / 2.0;
    double top = mapping.to_display_y(y);
    // Less than half a pixel larger or smaller (a pop-in settles just past 1): pixel for pixel,
    // centred where the scaled line would be.
    const bool unscaled =
        same_size(entry.w * extra, entry.w) && same_size(entry.h * extra, entry.h);
    if (unscaled) {
        left = std::round(left + (entry.w * extra - entry.w) / 2);
        top = std::round(top + (entry.h * extra - entry.h) / 2);
    }
    SDL_Texture* t = entry.texture.get();
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, a);
    if (unscaled && !entry.spans.empty()) {
        // Pixel for pixel, only where the line has ink: the space between the letters and
        // above and below them costs nothing.
        draw_spans(renderer, t, nullptr, entry.spans, static_cast<int>(left), static_cast<int>(top),
                   a);
        return;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top),
                        static_cast<float>(entry.w * extra), static_cast<float>(entry.h * extra)};
    SDL_RenderCopyF(renderer, t, nullptr, &dst);
}

std::size_t sdl_text::cached_lines() const {
    std::size_t n = 0;
    for (const font_slot& f : fonts_) n += f.lines.size();
    return n;
}

void sdl_text::mark_used(int font, std::string_view text) {
    if (font < 0 || static_cast<std::size_t>(font) >= fonts_.size()) return;
    font_slot& f = fonts_[static_cast<std::size_t>(font)];
    auto it = f.lines.find(text);
    if (it != f.lines.end()) it->second.last_used = frame_;
}

// Lines unused for a while leave the cache; if it is still too big, all but this frame's.
void sdl_text::end_frame() {
    const bool full = cached_lines() > text_cache_limit;
    if (!full && frame_ % text_sweep_every != 0) return;
    for (font_slot& f : fonts_)
        std::erase_if(f.lines, [&](const auto& kv) {
            return frame_ - kv.second.last_used > text_keep_frames;
        });
    if (cached_lines() > text_cache_limit)
        for (font_slot& f : fonts_)
            std::erase_if(f.lines, [&](const auto& kv) { return kv.second.last_used != frame_; });
}

}  // namespace blokkelo::sdl_detail
