// Starts SDL with a window or an off-screen display, and draws recorded frames on it.
#include "runtime/sdl/sdl_renderer.hpp"

#include <cstdlib>
#include <stdexcept>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

#include "runtime/sdl/sdl_icon.hpp"
#include "runtime/sdl/sdl_libraries.hpp"
#include "runtime/sdl/sdl_png.hpp"

namespace blokkelo {

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("sdl: cannot start ") + what + ": " + SDL_GetError());
}

// Art of the screens a tap away that stays rasterised when they are left: this many displays'
// worth of pixels, and never more than `idle_art_most` bytes, which a 4K display would pass.
constexpr int idle_art_displays = 2;
constexpr std::size_t idle_art_most = 32u << 20;

// A screen that starts by filling its view in its own backdrop colour paints what the clear
// before it has just painted: those fills are left out, which spares a whole screen of pixels.
std::size_t first_visible_call(const recorded_frame& f) {
    std::size_t i = 0;
    while (i < f.calls.size() && f.calls[i].what == draw_call::type::rect &&
           f.calls[i].alpha >= 1 && f.calls[i].c == f.backdrop &&
           f.calls[i].shade == f.backdrop_shade)
        ++i;
    return i;
}

// The whole display of `m`'s view, in display pixels.
SDL_Rect view_on_display(const view_mapping& m) {
    return {static_cast<int>(std::lround(m.offset_x)), static_cast<int>(std::lround(m.offset_y)),
            static_cast<int>(std::lround(m.camera.w * m.scale)),
            static_cast<int>(std::lround(m.camera.h * m.scale))};
}

// A fill's pixels: edges on whole pixels, so that neighbouring rectangles meet without seams.
SDL_Rect fill_on_display(const view_mapping& m, const draw_call& c) {
    const double left = std::round(m.to_display_x(std::min(c.x, c.x2)));
    const double right = std::round(m.to_display_x(std::max(c.x, c.x2)));
    const double top = std::round(m.to_display_y(std::min(c.y, c.y2)));
    const double bottom = std::round(m.to_display_y(std::max(c.y, c.y2)));
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

#ifdef __EMSCRIPTEN__
// WebGL builds the shader of each kind of draw at its first use, which takes a browser that
// draws in software a good part of a second in all: drawn once while the page loads, a picture
// in each pixel order the art and the text come in and a fill, they do not stall the splashes.
// Nothing of it is shown: every frame clears the display first.
void build_shaders(SDL_Renderer* renderer) {
    for (const Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (!t) continue;
        const Uint32 pixel = 0xffffffffu;
        SDL_UpdateTexture(t, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderCopy(renderer, t, nullptr, &one);
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(t);
    }
    const SDL_Rect one{0, 0, 1, 1};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 128);
    SDL_RenderFillRect(renderer, &one);
    SDL_RenderClear(renderer);
    SDL_RenderFlush(renderer);
}
#endif

}  // namespace

using sdl_detail::common_part;

sdl_renderer::sdl_renderer(const sdl_options& options) : options_(options) { start(); }

sdl_renderer::~sdl_renderer() {
    // Textures and fonts go before the renderer and the libraries that made them.
    drop_textures();
    text_.close();
    if (ttf_started_) sdl_ttf()->quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    surface_.reset();
    if (img_started_) sdl_image()->quit();
    if (sdl_started_) {
        SDL_QuitSubSystem(sdl_flags_);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void sdl_renderer::start() {
    if (options_.headless) {
        if (SDL_Init(0) != 0) fail("SDL_Init");
    } else {
        // The tap that brings the window to the front is a tap in the game too: a child taps
        // once and expects something to happen.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        sdl_flags_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        if (SDL_InitSubSystem(sdl_flags_) != 0) fail("SDL video");
#ifndef __EMSCRIPTEN__
        // The first frame's picture is made while the window opens, at the design's fit in it,
        // and the libraries that are not linked are loaded meanwhile: after SDL's video, which
        // loads libraries of its own, so that neither waits for the other.
        if (const auto& first = options_.first_picture;
            first && options_.design_w > 0 && options_.design_h > 0)
            art_.make_early(first->sprite, first->def, first->frame,
                            std::min(options_.window_w / options_.design_w,
                                     options_.window_h / options_.design_h),
                            options_.asset_dir + "/sprites");
        libraries_.emplace();
#endif
    }
    sdl_started_ = true;
    // Draw calls wait in SDL's queue and run together when the frame is shown. Without this,
    // asking for a renderer by name (the software one) runs every copy the moment it is made,
    // each paying to set the whole drawing state again: a board of a hundred squares drawn
    // strip by strip pays that a thousand times a frame.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
#ifdef __EMSCRIPTEN__
    // A page runs one frame of the game on each animation frame and then hands control back by
    // itself: SDL is not to pause the game in a present (or a delay) on its own.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
    if (options_.headless) {
        start_libraries();
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, options_.display_w),
                                                      std::max(1, options_.display_h), 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) fail("headless display");
        renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
        if (!renderer_) fail("software renderer");
        art_.shade_by_copies(true);
        hide_covered_ = true;
        display_format_ = surface_->format->format;
        return;
    }

    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options_.window_w), std::max(1, options_.window_h),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) fail("window");
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    // A benchmark that times the start-up hands the game a pipe, by its number, to hear of the
    // first frame on show; a player's run has none and writes nothing.
    if (const char* fd = SDL_getenv("BLOKKELO_FIRST_PRESENT_FD")) {
        char* end = nullptr;
        const long n = std::strtol(fd, &end, 10);
        if (end != fd && *end == '\0' && n > 2 && n < 1024) first_present_fd_ = static_cast<int>(n);
    }
#endif
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) fail("renderer");
    SDL_RendererInfo info;
    const bool vsync =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Vsync holds 60 frames a second only on a 60 Hz display; elsewhere the pacer sleeps.
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    const bool sixty = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                       mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
    vsync_paces_ = vsync && sixty;
#ifndef __EMSCRIPTEN__
    // Web pages run the game on one thread: there are no workers to rasterise ahead.
    art_.make_frames_ahead(true);
#else
    // There the rasteriser's time is the splashes' pace: nothing is done to a picture that
    // WebGL does not need.
    if ((info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        art_.paint_as_rasterised(true);
        build_shaders(renderer_);
    }
#endif
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        art_.shade_by_copies(true);
        hide_covered_ = true;
    }
    const Uint32 display_format = SDL_GetWindowPixelFormat(window_);
    display_format_ = display_format != SDL_PIXELFORMAT_UNKNOWN
                          ? display_format
                          : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 && display_format != SDL_PIXELFORMAT_ARGB8888 &&
        display_format != SDL_PIXELFORMAT_UNKNOWN)
        art_.copy_solid_parts_as(display_format);
    start_libraries();
}

// The text and image libraries, which a window may still be loading while it opens.
void sdl_renderer::start_libraries() {
    std::string why;
    const sdl_ttf_calls* ttf = sdl_ttf(&why);
    if (ttf == nullptr) throw std::runtime_error("sdl: cannot start SDL_ttf: " + why);
    if (ttf->init() != 0) fail("TTF_Init");
    ttf_started_ = true;
    const sdl_image_calls* image = sdl_image(&why);
    if (image == nullptr) throw std::runtime_error("sdl: cannot start SDL_image: " + why);
    image->init(IMG_INIT_PNG);
    img_started_ = true;
}

pixel_size sdl_renderer::output_size() const {
    pixel_size s;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &s.w, &s.h);
    return s;
}

double sdl_renderer::scale(const view_mapping* mapping) const {
    if (mapping != nullptr && mapping->scale > 0) return mapping->scale;
    const pixel_size s = output_size();
    if (s.w <= 0 || s.h <= 0 || options_.design_w <= 0 || options_.design_h <= 0) return 1;
    return std::min(s.w / options_.design_w, s.h / options_.design_h);
}

void sdl_renderer::load(const asset_table& assets) {
    drop_textures();
    art_.load(assets.sprites, options_.asset_dir + "/sprites");
    text_.load(assets.fonts,
               options_.font_dir.empty() ? options_.asset_dir + "/fonts" : options_.font_dir);
}

double sdl_renderer::text_width(int font, std::string_view text, double scale) {
    return text_.width(font, text, scale);
}

double sdl_renderer::line_height(int font, double scale) { return text_.line_height(font, scale); }

void sdl_renderer::set_window_size(int w, int h) {
    if (window_ && w > 0 && h > 0) SDL_SetWindowSize(window_, w, h);
}

void sdl_renderer::drop_textures() {
    under_ = {};
    last_run_ = {};
    art_.drop_textures();
    text_.drop_textures();
}

// Splash frames that this frame of the game does not show are let go, whether or not the frame
// is ever drawn.
void sdl_renderer::frame_finished(const recorded_frame& frame) {
    const pixel_size size = output_size();
    art_.set_idle_budget(std::min(idle_art_most, static_cast<std::size_t>(idle_art_displays) *
                                                     static_cast<std::size_t>(std::max(0, size.w)) *
                                                     static_cast<std::size_t>(std::max(0, size.h)) *
                                                     4));
    art_.begin_frame();
    text_.begin_frame();
    for (const draw_call& c : frame.calls) {
        if (c.what == draw_call::type::sprite) art_.mark_drawn(c.id, c.shade < 1);
        if (c.what == draw_call::type::text) text_.mark_used(c.id, c.text);
    }
    art_.end_frame();
    text_.end_frame();
}

void sdl_renderer::begin_drawing(const view_mapping& m, colour backdrop, bool planned,
                                 SDL_Texture* under, bool whole_display) {
    art_.begin_pass();
    // The whole display takes the screen's colour, so the letterbox bars match the screen, or
    // the picture of what lies under a darkening; what the frame's opaque art covers is left to
    // it.
    SDL_RenderSetClipRect(renderer_, nullptr);
    const pixel_size size = output_size();
    const SDL_Rect display{0, 0, size.w, size.h};
    const bool all_seen = !planned || hidden_.all_seen(display);
    seen_.clear();
    if (all_seen)
        seen_.push_back(display);
    else
        hidden_.seen_parts(display, seen_);
    if (under != nullptr) {
        for (const SDL_Rect& r : seen_) SDL_RenderCopy(renderer_, under, &r, &r);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, backdrop.r, backdrop.g, backdrop.b, 255);
        if (all_seen)
            SDL_RenderClear(renderer_);
        else if (!seen_.empty())
            SDL_RenderFillRects(renderer_, seen_.data(), static_cast<int>(seen_.size()));
    }
    whole_display_visible();
    if (whole_display) return;
    // Only the view is drawn: art reaching past it stays off the letterbox bars.
    const SDL_Rect view = view_on_display(m);
    if (view.w > 0 && view.h > 0) {
        SDL_RenderSetClipRect(renderer_, &view);
        art_.set_visible(view);
    }
}

// From the last call to the first: what each leaves seen of the calls before it.
void sdl_renderer::plan_hidden(const recorded_frame& frame, std::size_t first, std::size_t end,
                               double scale) {
    const view_mapping& m = frame.mapping;
    const pixel_size size = output_size();
    hidden_.reset(size.w, size.h);
    parts_.clear();
    planned_.assign(frame.calls.size(), {0, 0, false});
    covered_pixels_ = 0;
    auto pixels = [](const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; };
    const SDL_Rect display{0, 0, size.w, size.h};
    const SDL_Rect view = common_part(view_on_display(m), display);
    const std::size_t whole_from = whole_display_from(frame);
    for (std::size_t i = end; i-- > first;) {
        const draw_call& c = frame.calls[i];
        const SDL_Rect& clip = i < whole_from ? view : display;
        const bool opaque = sdl_detail::to_byte(c.alpha) == 255;
        if (c.what == draw_call::type::rect || c.what == draw_call::type::darken) {
            if (opaque) hidden_.hide(common_part(fill_on_display(m, c), clip));
            continue;
        }
        if (c.what != draw_call::type::sprite) continue;
        SDL_Point at{0, 0};
        const std::vector<sdl_detail::coverage_span>* strips =
            art_.strips_at(m, scale, c.id, c.frame, c.x, c.y, c.x2, c.y2, clip, at);
        if (strips == nullptr) continue;
        const std::size_t begin = parts_.size();
        for (const sdl_detail::coverage_span& strip : *strips) {
            const SDL_Rect on{at.x + strip.area.x, at.y + strip.area.y, strip.area.w, strip.area.h};
            const SDL_Rect painted = common_part(on, clip);
            if (painted.w <= 0 || painted.h <= 0) continue;
            seen_.clear();
            hidden_.seen_parts(painted, seen_);
            covered_pixels_ += pixels(painted);
            for (const SDL_Rect& r : seen_) {
                parts_.push_back({{r.x - at.x, r.y - at.y, r.w, r.h}, strip.opaque});
                covered_pixels_ -= pixels(r);
            }
        }
        planned_[i] = {begin, parts_.size(), true};
        if (!opaque) continue;
        for (const sdl_detail::coverage_span& strip : *strips)
            if (strip.opaque)
                hidden_.hide(common_part(
                    {at.x + strip.area.x, at.y + strip.area.y, strip.area.w, strip.area.h}, clip));
    }
}

void sdl_renderer::whole_display_visible() {
    const pixel_size size = output_size();
    art_.set_visible({0, 0, size.w, size.h});
}

void sdl_renderer::end_drawing() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
}

void sdl_renderer::draw(const recorded_frame& frame) {
    const view_mapping& m = frame.mapping;
    const double s = scale(&m);
    art_.ask_after_drawing();
    // A window shows its first frame as soon as it can, in the screen's colours with what art
    // is ready: a picture the workers are still making follows a frame or two later. Every
    // frame after, and every screenshot, has all its art.
    art_.wait_for_stream_frames(!window_ || shown_);
    const std::size_t first = first_visible_call(frame);
    const std::size_t end = frame.calls.size();
    const colour backdrop =
        sdl_detail::shaded(frame.backdrop, sdl_detail::to_byte(frame.backdrop_shade));
    // The workers take the art from the end of the frame, the frame draws from its start.
    ask_for_art(frame);
    const std::size_t whole_from = whole_display_from(frame);
    const std::size_t under = hide_covered_ ? still_calls(frame, first) : first;
    const std::size_t from =
        under > first ? keep_under_layer(frame, first, under, backdrop, s) : first;
    drew_under_layer_ = from > first;
    if (hide_covered_) {
        remember_drawn(frame, first, under);
        plan_hidden(frame, from, end, s);
    }
    begin_drawing(m, backdrop, hide_covered_, drew_under_layer_ ? under_.picture.get() : nullptr,
                  whole_from < from);
    draw_calls(frame, from, end, s);
    end_drawing();
}

bool sdl_renderer::ask_for_art(const recorded_frame& frame) {
    const view_mapping& m = frame.mapping;
    const double s = scale(&m);
    const pixel_size size = output_size();
    const SDL_Rect display{0, 0, size.w, size.h};
    const SDL_Rect view = common_part(view_on_display(m), display);
    const std::size_t whole_from = whole_display_from(frame);
    const std::size_t first = first_visible_call(frame);
    bool waits = false;
    for (std::size_t i = frame.calls.size(); i-- > first;) {
        const draw_call& c = frame.calls[i];
        if (c.what == draw_call::type::sprite && c.alpha > 0)
            waits = art_.ask_before_drawing(renderer_, m, s, c.id, c.frame, c.x, c.y, c.x2, c.y2,
                                            i < whole_from ? view : display) ||
                    waits;
    }
    return waits;
}

// Every call the game makes until its first whole_display is drawn inside the view.
std::size_t sdl_renderer::whole_display_from(const recorded_frame& frame) {
    for (std::size_t i = 0; i < frame.calls.size(); ++i)
        if (frame.calls[i].what == draw_call::type::whole_display) return i;
    return frame.calls.size();
}

// The calls a darkening lies over: all before the last black darkening, which folding has left
// shaded, the backdrop with them. Without a darkening, the calls the frame drawn before began
// with too: a board where one square pops draws the same background and squares before it. A
// darkened frame whose calls are all the same as the last's keeps them all.
std::size_t sdl_renderer::still_calls(const recorded_frame& frame, std::size_t first) const {
    if (frame.backdrop_shade < 1) {
        std::size_t i = first;
        while (i < frame.calls.size() && frame.calls[i].shade < 1) ++i;
        return i;
    }
    const recorded_frame& last = last_drawn_;
    std::size_t same = first;
    if (last.mapping == frame.mapping && last.backdrop == frame.backdrop &&
        last.backdrop_shade == frame.backdrop_shade)
        while (same < frame.calls.size() && same < last.calls.size() &&
               last.calls[same] == frame.calls[same])
            ++same;
    // A few calls are not worth a picture of the display.
    return same - first >= min_kept_calls ? same : first;
}

void sdl_renderer::remember_drawn(const recorded_frame& frame, std::size_t first,
                                  std::size_t under) {
    last_run_ = {first, under};
    last_drawn_.mapping = frame.mapping;
    last_drawn_.backdrop = frame.backdrop;
    last_drawn_.backdrop_shade = frame.backdrop_shade;
    last_drawn_.calls = frame.calls;
}

// What stays the same from frame to frame is drawn once into a picture of the display, the
// second time the same calls come, and copied from there in the frames after, where drawing it
// again would cost most of the frame: the screen under a popup, the gate or the explanation at
// rest, or the board and squares before the one that pops. A picture of fewer calls than
// `under` serves while the frame begins with them. A screen that moves under its darkening (a
// pop-in darkens a little more each frame) is drawn as it is. Gives the call to draw from.
std::size_t sdl_renderer::keep_under_layer(const recorded_frame& frame, std::size_t first,
                                           std::size_t under, colour backdrop, double scale) {
    const pixel_size size = output_size();
    const auto at = [&](std::size_t i) {
        return frame.calls.begin() + static_cast<std::ptrdiff_t>(i);
    };
    auto same_view = [&](const recorded_frame& other) {
        return other.mapping == frame.mapping && other.backdrop == frame.backdrop &&
               other.backdrop_shade == frame.backdrop_shade;
    };
    auto begins_with = [&](const recorded_frame& kept, std::size_t most) {
        return same_view(kept) && !kept.calls.empty() && kept.calls.size() <= most &&
               std::equal(kept.calls.begin(), kept.calls.end(), at(first));
    };
    const std::size_t still = under - first;
    // The frame drawn before held the same calls still.
    const bool again = last_run_ == still_run{first, under} && same_view(last_drawn_) &&
                       std::equal(at(first), at(under),
                                  last_drawn_.calls.begin() + static_cast<std::ptrdiff_t>(first));
    const bool kept = under_.picture && under_.size == size && begins_with(under_.drawn, still);
    // The picture kept serves until the same longer run of calls comes twice.
    if (kept && (under_.drawn.calls.size() == still || !again))
        return first + under_.drawn.calls.size();
    under_ = {};
    if (!again || size.w <= 0 || size.h <= 0) return first;

    sdl_detail::texture_ptr picture(
        SDL_CreateTexture(renderer_, display_format_, SDL_TEXTUREACCESS_TARGET, size.w, size.h));
    if (!picture || SDL_SetRenderTarget(renderer_, picture.get()) != 0) return first;
    plan_hidden(frame, first, under, scale);
    begin_drawing(frame.mapping, backdrop, true, nullptr, false);
    draw_calls(frame, first, under, scale);
    end_drawing();
    SDL_SetRenderTarget(renderer_, nullptr);
    // Art still being made stood in for its picture: not a picture to keep.
    if (art_.stood_in()) return first;
    SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_NONE);
    under_.picture = std::move(picture);
    under_.size = size;
    under_.drawn.mapping = frame.mapping;
    under_.drawn.backdrop = frame.backdrop;
    under_.drawn.backdrop_shade = frame.backdrop_shade;
    under_.drawn.calls.assign(at(first), at(under));
    return under;
}

void sdl_renderer::draw_calls(const recorded_frame& frame, std::size_t from, std::size_t end,
                              double s) {
    const view_mapping& m = frame.mapping;
    for (std::size_t i = from; i < end; ++i) {
        const draw_call& c = frame.calls[i];
        const Uint8 shade = sdl_detail::to_byte(c.shade);
        switch (c.what) {
            case draw_call::type::sprite: {
                const bool planned = hide_covered_ && planned_[i].planned;
                std::span<const sdl_detail::coverage_span> parts;
                if (planned)
                    parts = std::span<const sdl_detail::coverage_span>(parts_).subspan(
                        planned_[i].begin, planned_[i].end - planned_[i].begin);
                art_.draw(renderer_, m, s, c.id, c.frame, c.x, c.y, c.x2, c.y2, c.alpha, shade,
                          planned ? &parts : nullptr);
                break;
            }
            case draw_call::type::rect:
            case draw_call::type::darken:
                fill_rect(m, c, sdl_detail::shaded(c.c, shade));
                break;
            case draw_call::type::text:
                text_.draw(renderer_, m, s, c.id, c.text, c.x, c.y, sdl_detail::shaded(c.c, shade),
                           c.alpha, c.scale);
                break;
            case draw_call::type::whole_display:
                SDL_RenderSetClipRect(renderer_, nullptr);
                whole_display_visible();
                break;
        }
    }
}

void sdl_renderer::fill_rect(const view_mapping& m, const draw_call& c, colour paint) {
    const Uint8 a = sdl_detail::to_byte(c.alpha);
    if (a == 0) return;
    const SDL_Rect r = fill_on_display(m, c);
    if (r.w <= 0 || r.h <= 0) return;
    // An opaque fill simply replaces what is under it, which costs far less than blending.
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, paint.r, paint.g, paint.b, a);
    SDL_RenderFillRect(renderer_, &r);
}

void sdl_renderer::show() {
    if (!window_) return;
    SDL_RenderPresent(renderer_);
    if (!shown_ && libraries_) libraries_->first_frame_shown();
    shown_ = true;
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    if (first_present_fd_ >= 0) {
        const char mark = '\n';
        [[maybe_unused]] const auto written = ::write(first_present_fd_, &mark, 1);
        first_present_fd_ = -1;
    }
#endif
    art_.ask_after_drawing();
#ifndef __EMSCRIPTEN__
    // The icon is drawn once the first frame is on show, which need not wait for it. A page has
    // no window icon of its own: the browser shows the page's.
    if (!icon_tried_) {
        icon_tried_ = true;
        window_icon_pixels_ = set_window_icon(window_, options_.window_icon_svg);
    }
#endif
}

// Headless, the off-screen display is the picture; a window's is read back from its back
// buffer, which is drawn but not shown.
bool sdl_renderer::save_png(const std::string& path) {
    if (!window_) return sdl_detail::save_surface_png(surface_.get(), path);
    const pixel_size size = output_size();
    if (size.w <= 0 || size.h <= 0) return false;
    sdl_detail::surface_ptr shot(
        SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGB888));
    const bool read = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888,
                                                   shot->pixels, shot->pitch) == 0;
    return read && sdl_detail::save_surface_png(shot.get(), path);
}

}  // namespace blokkelo
