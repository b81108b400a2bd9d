// Starts SDL with a window or an off-screen display, and runs each frame's drawing on it.
#include "runtime/sdl/sdl_backend.hpp"

#include <SDL_image.h>

#include <stdexcept>

#include "runtime/sdl/sdl_state.hpp"

namespace blokkelo {

namespace {

// The screen the game is designed for; its fit on the display gives the scale before any frame.
constexpr double design_w = 1920;
constexpr double design_h = 1080;

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("sdl: cannot start ") + what + ": " + SDL_GetError());
}

}  // namespace

// ---- sdl_state: start-up and the drawing pass -------------------------------------------------

sdl_state::~sdl_state() {
    // Textures and fonts go before the renderer and the libraries that made them.
    drop_textures();
    text.close();
    if (ttf_started) TTF_Quit();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    surface.reset();
    if (img_started) IMG_Quit();
    if (sdl_started) {
        SDL_QuitSubSystem(sdl_flags);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void sdl_state::start() {
    if (options.headless) {
        if (SDL_Init(0) != 0) fail("SDL_Init");
    } else {
        // The tap that brings the window to the front is a tap in the game too: a child taps
        // once and expects something to happen.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        sdl_flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        if (SDL_InitSubSystem(sdl_flags) != 0) fail("SDL video");
    }
    sdl_started = true;
    if (TTF_Init() != 0) fail("TTF_Init");
    ttf_started = true;
    IMG_Init(IMG_INIT_PNG);
    img_started = true;

    if (options.headless) {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, options.display_w),
                                                     std::max(1, options.display_h), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
        if (!surface) fail("headless display");
        renderer = SDL_CreateSoftwareRenderer(surface.get());
        if (!renderer) fail("software renderer");
        return;
    }

    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, options.window_w), std::max(1, options.window_h),
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) fail("window");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) fail("renderer");
    SDL_RendererInfo info;
    const bool vsync =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Vsync holds 60 frames a second only on a 60 Hz display; elsewhere the pacer sleeps.
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    const bool sixty = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                       mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
    vsync_paces = vsync && sixty;
#ifndef __EMSCRIPTEN__
    // Web pages run the game on one thread: there are no workers to rasterise ahead.
    art.make_frames_ahead(true);
#endif
    const Uint32 display_format = SDL_GetWindowPixelFormat(window);
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 && display_format != SDL_PIXELFORMAT_ARGB8888 &&
        display_format != SDL_PIXELFORMAT_UNKNOWN)
        art.copy_solid_parts_as(display_format);
    window_dirty = true;
}

void sdl_state::output_size(int& w, int& h) const {
    w = h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
}

double sdl_state::scale() const {
    if (have_mapping && mapping.scale > 0) return mapping.scale;
    int w = 0;
    int h = 0;
    output_size(w, h);
    if (w <= 0 || h <= 0) return 1;
    return std::min(w / design_w, h / design_h);
}

void sdl_state::drop_textures() {
    art.drop_textures();
    text.drop_textures();
    window_dirty = true;
}

void sdl_state::begin_drawing(const view_mapping& m, colour backdrop) {
    mapping = m;
    have_mapping = true;
    text.begin_pass();
    // The whole display takes the screen's colour, so the letterbox bars match the screen.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, backdrop.r, backdrop.g, backdrop.b, 255);
    SDL_RenderClear(renderer);
    // Only the view is drawn: art reaching past it stays off the letterbox bars.
    const SDL_Rect view{static_cast<int>(std::lround(m.offset_x)),
                        static_cast<int>(std::lround(m.offset_y)),
                        static_cast<int>(std::lround(m.camera.w * m.scale)),
                        static_cast<int>(std::lround(m.camera.h * m.scale))};
    if (view.w > 0 && view.h > 0) SDL_RenderSetClipRect(renderer, &view);
}

void sdl_state::end_drawing() {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderFlush(renderer);
    text.end_pass();
}

// ---- sdl_backend --------------------------------------------------------------------------------

sdl_backend::sdl_backend(const sdl_options& options) : s_(std::make_unique<sdl_state>(options)) {
    s_->start();
}

sdl_backend::~sdl_backend() = default;

void sdl_backend::load(const asset_table& assets) {
    s_->drop_textures();
    s_->art.load(assets.sprites, s_->options.asset_dir + "/sprites");
    s_->text.load(assets.fonts, s_->options.font_dir.empty() ? s_->options.asset_dir + "/fonts"
                                                             : s_->options.font_dir);
}

int sdl_backend::display_width() const {
    int w = 0;
    int h = 0;
    s_->output_size(w, h);
    return w;
}

int sdl_backend::display_height() const {
    int w = 0;
    int h = 0;
    s_->output_size(w, h);
    return h;
}

void sdl_backend::set_window_size(int w, int h) {
    if (s_->window && w > 0 && h > 0) SDL_SetWindowSize(s_->window, w, h);
}

void sdl_backend::begin_frame(const view_mapping& mapping, colour backdrop) {
    s_->art.begin_frame();
    s_->begin_recording(mapping, backdrop);
}

void sdl_backend::draw_sprite(int sprite, int frame, double x, double y, double xscale,
                              double yscale, double alpha) {
    if (s_->records()) {
        s_->recording.sprite(sprite, frame, x, y, xscale, yscale, alpha);
        s_->art.mark_drawn(sprite);
        return;
    }
    s_->art.draw(s_->renderer, s_->mapping, s_->scale(), sprite, frame, x, y, xscale, yscale,
                 alpha);
}

void sdl_backend::fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) {
    if (s_->records()) {
        s_->recording.rect(x1, y1, x2, y2, c, alpha);
        return;
    }
    const Uint8 a = sdl_detail::to_byte(alpha);
    if (a == 0) return;
    const view_mapping& m = s_->mapping;
    // An opaque fill simply replaces what is under it, which costs far less than blending.
    SDL_SetRenderDrawBlendMode(s_->renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Edges on whole pixels, so that neighbouring rectangles meet without seams.
    const double left = std::round(m.to_display_x(std::min(x1, x2)));
    const double right = std::round(m.to_display_x(std::max(x1, x2)));
    const double top = std::round(m.to_display_y(std::min(y1, y2)));
    const double bottom = std::round(m.to_display_y(std::max(y1, y2)));
    if (right <= left || bottom <= top) return;
    const SDL_FRect r{static_cast<float>(left), static_cast<float>(top),
                      static_cast<float>(right - left), static_cast<float>(bottom - top)};
    SDL_SetRenderDrawColor(s_->renderer, c.r, c.g, c.b, a);
    SDL_RenderFillRectF(s_->renderer, &r);
}

void sdl_backend::draw_text_line(int font, std::string_view text, double x, double y, colour c,
                                 double alpha, double scale) {
    if (s_->records()) {
        s_->recording.text(font, text, x, y, c, alpha, scale);
        return;
    }
    s_->text.draw(s_->renderer, s_->mapping, s_->scale(), font, text, x, y, c, alpha, scale);
}

void sdl_backend::draw_over_whole_display() {
    if (s_->records())
        s_->recording.whole_display();
    else
        SDL_RenderSetClipRect(s_->renderer, nullptr);
}

void sdl_backend::end_frame() {
    s_->end_recording(*this);
    // Splash frames not drawn in this frame are let go now.
    s_->art.end_frame();
}

double sdl_backend::text_width(int font, std::string_view text) {
    return s_->text.width(font, text, s_->scale());
}

double sdl_backend::line_height(int font) { return s_->text.line_height(font, s_->scale()); }

bool sdl_backend::save_png(const std::string& path) { return s_->save_png(*this, path); }

bool sdl_backend::headless() const { return s_->window == nullptr; }

long long sdl_backend::presented_frames() const { return s_->presented; }

bool sdl_backend::presented_last_frame() const { return s_->presented_last_frame; }

void sdl_backend::redraw_next_frame() { s_->window_dirty = true; }

long long sdl_backend::text_rasterisations() const { return s_->text.rasterisations(); }

int sdl_backend::cached_text_lines() const { return static_cast<int>(s_->text.cached_lines()); }

int sdl_backend::sprite_textures(int sprite) const { return s_->art.live_textures(sprite); }

}  // namespace blokkelo
