// Draws the game with SDL2: SVG art rasterised at display resolution, cached text, events, music.
#include "runtime/sdl/sdl_backend.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace blokkelo {

namespace {

// The screen the game is designed for; its fit on the display gives the scale before any frame.
constexpr double design_w = 1920;
constexpr double design_h = 1080;

// Text lines not drawn for this many frames leave the cache; the cache is swept this often.
constexpr long long text_keep_frames = 180;
constexpr long long text_sweep_every = 60;
constexpr std::size_t text_cache_limit = 1500;
constexpr std::size_t width_cache_limit = 4096;

constexpr double frame_seconds = 1.0 / 60.0;

struct texture_free {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct surface_free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct font_free {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct music_free {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using texture_ptr = std::unique_ptr<SDL_Texture, texture_free>;
using surface_ptr = std::unique_ptr<SDL_Surface, surface_free>;
using font_ptr = std::unique_ptr<TTF_Font, font_free>;
using music_ptr = std::unique_ptr<Mix_Music, music_free>;

// Lets maps keyed by std::string be searched with a string_view, without building a string.
struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class value>
using text_map = std::unordered_map<std::string, value, text_hash, std::equal_to<>>;

Uint8 to_byte(double alpha) {
    if (!(alpha > 0)) return 0;
    if (alpha >= 1) return 255;
    return static_cast<Uint8>(std::lround(alpha * 255));
}

int to_pixels(double units, double scale) {
    return std::max(1, static_cast<int>(std::lround(units * scale)));
}

bool near_one(double v) { return std::abs(std::abs(v) - 1) < 1e-9; }

// Lower-case names of the keys the game listens to; empty for any other key.
std::string key_name(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    switch (k) {
        case SDLK_SPACE:
            return "space";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_RETURN:
            return "return";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        default:
            return {};
    }
}

}  // namespace

struct sdl_backend::state {
    struct sprite_frame {
        texture_ptr texture;
        int w = 0;  // the pixel size asked for: the sprite's size at the display scale
        int h = 0;
        int texture_w = 0;  // what the rasteriser made, which can be a pixel more or less
        int texture_h = 0;
        double pixels_per_unit = 1;
        bool failed = false;
    };

    struct text_line {
        texture_ptr texture;
        int w = 0;
        int h = 0;
        long long last_used = 0;
    };

    struct font_slot {
        font_def def;
        font_ptr font;
        int pixels = 0;  // the size the font is open at
        bool failed = false;
        text_map<double> widths;    // pixel widths at the current size
        text_map<text_line> lines;  // white lines at the current size
    };

    sdl_options options;
    Uint32 sdl_flags = 0;
    bool sdl_started = false;
    bool ttf_started = false;
    bool img_started = false;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    surface_ptr surface;  // the headless display
    texture_ptr target;   // the desktop frame, kept for screenshots
    int target_w = 0;
    int target_h = 0;
    bool vsync = false;
    bool frame_drawn = false;

    std::vector<sprite_def> sprite_defs;
    std::vector<std::vector<sprite_frame>> sprite_frames;
    std::vector<font_slot> fonts;
    std::set<int> reported_sprites;
    std::set<int> reported_fonts;

    // Headless runs keep each frame's draw calls instead of drawing them; a screenshot replays
    // the last drawn frame into the off-screen display. The picture is the one drawing every
    // frame would leave, at a small part of the cost.
    std::vector<draw_call> recording;
    std::vector<draw_call> last_frame;
    view_mapping last_mapping;
    bool have_last_frame = false;

    view_mapping mapping;
    bool have_mapping = false;
    long long frame = 0;
    long long rasterised_lines = 0;

    // Frame pacing.
    bool pace = true;
    Uint64 next_frame_due = 0;
    Uint64 last_wait = 0;
    double average_interval = frame_seconds;

    // Music.
    bool audio_open = false;
    bool audio_tried = false;
    bool music_reported = false;
    music_ptr music;

    explicit state(const sdl_options& o) : options(o) {}
    state(const state&) = delete;
    state& operator=(const state&) = delete;

    ~state() {
        if (music) Mix_HaltMusic();
        music.reset();
        if (audio_open) {
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        drop_textures();
        fonts.clear();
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

    void start() {
        if (options.headless) {
            if (SDL_Init(0) != 0) fail("SDL_Init");
        } else {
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
            pace = false;
            return;
        }

        window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.window_w), std::max(1, options.window_h),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) fail("window");
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) fail("renderer");
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0)
            vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // Vsync holds 60 frames a second only on a 60 Hz display; elsewhere sleep as well.
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(window);
        bool sixty = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                     mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
        pace = !(vsync && sixty);
    }

    [[noreturn]] static void fail(const char* what) {
        throw std::runtime_error(std::string("sdl: cannot start ") + what + ": " + SDL_GetError());
    }

    void drop_textures() {
        for (auto& frames : sprite_frames)
            for (auto& f : frames) f.texture.reset();
        for (auto& f : fonts) f.lines.clear();
        target.reset();
        target_w = target_h = 0;
    }

    void output_size(int& w, int& h) const {
        w = h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    }

    double scale() const {
        if (have_mapping && mapping.scale > 0) return mapping.scale;
        int w = 0;
        int h = 0;
        output_size(w, h);
        if (w <= 0 || h <= 0) return 1;
        return std::min(w / design_w, h / design_h);
    }

    // ---- sprites --------------------------------------------------------------------------

    std::string sprite_path(const sprite_def& d, int f) const {
        return options.asset_dir + "/sprites/" + std::string(d.name) + "_" + std::to_string(f) +
               ".svg";
    }

    void rasterise(int sprite, int f, sprite_frame& slot, int w, int h) {
        const sprite_def& d = sprite_defs[static_cast<std::size_t>(sprite)];
        slot.texture.reset();
        std::string source;
        std::string svg;
        if (d.generate) {
            source = std::string(d.name) + " frame " + std::to_string(f);
            try {
                svg = d.generate(f);
            } catch (const std::exception& e) {
                report_frame(slot, source, e.what());
                return;
            }
        } else {
            source = sprite_path(d, f);
            std::size_t size = 0;
            SDL_RWops* file = SDL_RWFromFile(source.c_str(), "rb");
            void* data = file ? SDL_LoadFile_RW(file, &size, 1) : nullptr;
            if (!data) {
                report_frame(slot, source, SDL_GetError());
                return;
            }
            svg.assign(static_cast<const char*>(data), size);
            SDL_free(data);
        }
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        if (!rw) {
            report_frame(slot, source, SDL_GetError());
            return;
        }
        surface_ptr img;
        if (IMG_isSVG(rw))
            img.reset(IMG_LoadSizedSVG_RW(rw, w, h));
        else
            SDL_SetError("not SVG art");
        SDL_RWclose(rw);
        if (!img) {
            report_frame(slot, source, SDL_GetError());
            return;
        }
        slot.texture.reset(SDL_CreateTextureFromSurface(renderer, img.get()));
        if (!slot.texture) {
            report_frame(slot, source, SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(slot.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(slot.texture.get(), SDL_ScaleModeLinear);
        slot.w = w;
        slot.h = h;
        slot.texture_w = img->w;
        slot.texture_h = img->h;
        // The art is scaled uniformly to fit the size asked for.
        slot.pixels_per_unit = std::min(w / d.width, h / d.height);
    }

    static void report_frame(sprite_frame& slot, const std::string& source, const char* why) {
        slot.failed = true;
        std::cerr << "sdl: cannot draw sprite " << source << ": " << why << '\n';
    }

    void draw_sprite(int sprite, int f, double x, double y, double xs, double ys, double alpha) {
        if (sprite < 0 || static_cast<std::size_t>(sprite) >= sprite_defs.size()) {
            if (reported_sprites.insert(sprite).second)
                std::cerr << "sdl: no sprite number " << sprite << '\n';
            return;
        }
        const sprite_def& d = sprite_defs[static_cast<std::size_t>(sprite)];
        auto& frames = sprite_frames[static_cast<std::size_t>(sprite)];
        if (frames.empty() || d.width <= 0 || d.height <= 0) return;
        Uint8 a = to_byte(alpha);
        if (a == 0 || xs == 0 || ys == 0) return;
        f = std::clamp(f, 0, static_cast<int>(frames.size()) - 1);
        sprite_frame& slot = frames[static_cast<std::size_t>(f)];
        if (slot.failed) return;

        double s = scale();
        int w = to_pixels(d.width, s);
        int h = to_pixels(d.height, s);
        if (!slot.texture || slot.w != w || slot.h != h) rasterise(sprite, f, slot, w, h);
        if (!slot.texture) return;

        // Place by the texture's own pixels so that unscaled art lands 1:1 on the display.
        double ppu = slot.pixels_per_unit;
        double left = mapping.to_display_x(x) - d.origin_x * ppu * xs;
        double top = mapping.to_display_y(y) - d.origin_y * ppu * ys;
        double right = left + slot.texture_w * xs;
        double bottom = top + slot.texture_h * ys;
        int flip = SDL_FLIP_NONE;
        if (right < left) {
            std::swap(left, right);
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (bottom < top) {
            std::swap(top, bottom);
            flip |= SDL_FLIP_VERTICAL;
        }
        if (near_one(xs) && near_one(ys)) {
            left = std::round(left);
            top = std::round(top);
            right = left + slot.texture_w;
            bottom = top + slot.texture_h;
        }
        SDL_FRect dst{static_cast<float>(left), static_cast<float>(top),
                      static_cast<float>(right - left), static_cast<float>(bottom - top)};
        SDL_SetTextureAlphaMod(slot.texture.get(), a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, slot.texture.get(), nullptr, &dst);
        else
            SDL_RenderCopyExF(renderer, slot.texture.get(), nullptr, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
    }

    // ---- text -----------------------------------------------------------------------------

    // The font at the pixel size of the current scale, or nullptr when it cannot be opened.
    font_slot* font_at_scale(int font) {
        if (font < 0 || static_cast<std::size_t>(font) >= fonts.size()) {
            if (reported_fonts.insert(font).second)
                std::cerr << "sdl: no font number " << font << '\n';
            return nullptr;
        }
        font_slot& f = fonts[static_cast<std::size_t>(font)];
        if (f.failed) return nullptr;
        int px = to_pixels(f.def.size, scale());
        if (f.font && f.pixels == px) return &f;
        f.widths.clear();
        f.lines.clear();
        if (!f.font) {
            std::string path = options.asset_dir + "/fonts/" + std::string(f.def.file);
            f.font.reset(TTF_OpenFont(path.c_str(), px));
            if (!f.font) {
                f.failed = true;
                std::cerr << "sdl: cannot open font " << path << ": " << TTF_GetError() << '\n';
                return nullptr;
            }
        } else if (TTF_SetFontSize(f.font.get(), px) != 0) {
            f.failed = true;
            f.font.reset();
            std::cerr << "sdl: cannot size font " << f.def.name << ": " << TTF_GetError() << '\n';
            return nullptr;
        }
        f.pixels = px;
        return &f;
    }

    double text_width(int font, std::string_view text) {
        if (text.empty()) return 0;
        font_slot* f = font_at_scale(font);
        if (!f) return 0;
        auto it = f->widths.find(text);
        if (it == f->widths.end()) {
            if (f->widths.size() >= width_cache_limit) f->widths.clear();
            int w = 0;
            int h = 0;
            std::string line(text);
            if (TTF_SizeUTF8(f->font.get(), line.c_str(), &w, &h) != 0) w = 0;
            it = f->widths.emplace(std::move(line), static_cast<double>(w)).first;
        }
        return it->second / scale();
    }

    double line_height(int font) {
        font_slot* f = font_at_scale(font);
        if (!f) {
            if (font >= 0 && static_cast<std::size_t>(font) < fonts.size())
                return fonts[static_cast<std::size_t>(font)].def.size;
            return 0;
        }
        return TTF_FontLineSkip(f->font.get()) / scale();
    }

    void draw_text_line(int font, std::string_view text, double x, double y, colour c, double alpha,
                        double extra) {
        Uint8 a = to_byte(alpha);
        if (text.empty() || a == 0 || !(extra > 0)) return;
        font_slot* f = font_at_scale(font);
        if (!f) return;
        auto it = f->lines.find(text);
        if (it == f->lines.end()) {
            std::string line(text);
            surface_ptr img(
                TTF_RenderUTF8_Blended(f->font.get(), line.c_str(), SDL_Color{255, 255, 255, 255}));
            text_line entry;
            if (img) {
                entry.texture.reset(SDL_CreateTextureFromSurface(renderer, img.get()));
                entry.w = img->w;
                entry.h = img->h;
            }
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
            }
            ++rasterised_lines;
            it = f->lines.emplace(std::move(line), std::move(entry)).first;
        }
        text_line& entry = it->second;
        entry.last_used = frame;
        if (!entry.texture) return;
        double left = mapping.to_display_x(x);
        double top = mapping.to_display_y(y);
        if (near_one(extra)) {
            left = std::round(left);
            top = std::round(top);
        }
        SDL_FRect dst{static_cast<float>(left), static_cast<float>(top),
                      static_cast<float>(entry.w * extra), static_cast<float>(entry.h * extra)};
        SDL_SetTextureColorMod(entry.texture.get(), c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(entry.texture.get(), a);
        SDL_RenderCopyF(renderer, entry.texture.get(), nullptr, &dst);
    }

    std::size_t cached_lines() const {
        std::size_t n = 0;
        for (const auto& f : fonts) n += f.lines.size();
        return n;
    }

    // Lines unused for a while leave the cache; if it is still too big, all but this frame's.
    void sweep_text() {
        bool full = cached_lines() > text_cache_limit;
        if (!full && frame % text_sweep_every != 0) return;
        for (auto& f : fonts)
            std::erase_if(f.lines, [&](const auto& kv) {
                return frame - kv.second.last_used > text_keep_frames;
            });
        if (cached_lines() > text_cache_limit)
            for (auto& f : fonts)
                std::erase_if(f.lines,
                              [&](const auto& kv) { return kv.second.last_used != frame; });
    }

    void fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) {
        Uint8 a = to_byte(alpha);
        if (a == 0) return;
        const view_mapping& m = mapping;
        // Edges on whole pixels, so that neighbouring rectangles meet without seams.
        double left = std::round(m.to_display_x(std::min(x1, x2)));
        double right = std::round(m.to_display_x(std::max(x1, x2)));
        double top = std::round(m.to_display_y(std::min(y1, y2)));
        double bottom = std::round(m.to_display_y(std::max(y1, y2)));
        if (right <= left || bottom <= top) return;
        SDL_FRect r{static_cast<float>(left), static_cast<float>(top),
                    static_cast<float>(right - left), static_cast<float>(bottom - top)};
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, a);
        SDL_RenderFillRectF(renderer, &r);
    }

    // ---- frames ---------------------------------------------------------------------------

    void begin_frame(const view_mapping& m) {
        mapping = m;
        have_mapping = true;
        ++frame;
        if (window) {
            int w = 0;
            int h = 0;
            output_size(w, h);
            if (!target || w != target_w || h != target_h) {
                target.reset();
                target_w = target_h = 0;
                if (SDL_RenderTargetSupported(renderer) && w > 0 && h > 0) {
                    target.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_TARGET, w, h));
                    if (target) {
                        target_w = w;
                        target_h = h;
                    }
                }
            }
            SDL_SetRenderTarget(renderer, target.get());
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Only the view is drawn: art reaching past it stays off the letterbox bars.
        const SDL_Rect view{static_cast<int>(std::lround(m.offset_x)),
                            static_cast<int>(std::lround(m.offset_y)),
                            static_cast<int>(std::lround(m.camera.w * m.scale)),
                            static_cast<int>(std::lround(m.camera.h * m.scale))};
        if (view.w > 0 && view.h > 0) SDL_RenderSetClipRect(renderer, &view);
    }

    void end_frame() {
        if (window) {
            if (target) {
                SDL_RenderSetClipRect(renderer, nullptr);
                SDL_SetRenderTarget(renderer, nullptr);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
                SDL_RenderCopy(renderer, target.get(), nullptr, nullptr);
            }
            SDL_RenderPresent(renderer);
        } else {
            SDL_RenderFlush(renderer);
        }
        frame_drawn = true;
        sweep_text();
    }

    void replay_last_frame() {
        begin_frame(last_mapping);
        for (const draw_call& c : last_frame) {
            switch (c.what) {
                case draw_call::type::sprite:
                    draw_sprite(c.id, c.frame, c.x, c.y, c.x2, c.y2, c.alpha);
                    break;
                case draw_call::type::rect:
                    fill_rect(c.x, c.y, c.x2, c.y2, c.c, c.alpha);
                    break;
                case draw_call::type::text:
                    draw_text_line(c.id, c.text, c.x, c.y, c.c, c.alpha, c.scale);
                    break;
            }
        }
        end_frame();
    }

    bool save_png(const std::string& path) {
        if (!window) {
            if (have_last_frame) replay_last_frame();
            SDL_RenderFlush(renderer);
            return IMG_SavePNG(surface.get(), path.c_str()) == 0;
        }
        if (!frame_drawn) return false;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        // Without a kept frame, the back buffer is the best there is.
        if (target) SDL_SetRenderTarget(renderer, target.get());
        int w = target ? target_w : 0;
        int h = target ? target_h : 0;
        if (!target) output_size(w, h);
        surface_ptr shot(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                                        SDL_PIXELFORMAT_RGB888));
        bool ok = shot && w > 0 && h > 0 &&
                  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels,
                                       shot->pitch) == 0;
        SDL_SetRenderTarget(renderer, previous);
        return ok && IMG_SavePNG(shot.get(), path.c_str()) == 0;
    }

    // ---- events, pacing, music ------------------------------------------------------------

    void to_display(double wx, double wy, double& px, double& py) const {
        int ww = 0;
        int wh = 0;
        int ow = 0;
        int oh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        output_size(ow, oh);
        px = ww > 0 ? wx * ow / ww : wx;
        py = wh > 0 ? wy * oh / wh : wy;
    }

    bool pump(input& in) {
        if (!window) return true;
        bool open = true;
        SDL_Event e;
        double px = 0;
        double py = 0;
        // A touch arrives as the mouse (SDL's default), so finger events are left alone.
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    to_display(e.button.x, e.button.y, px, py);
                    in.pointer_down(px, py);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    to_display(e.button.x, e.button.y, px, py);
                    in.pointer_move(px, py);
                    in.pointer_up();
                    break;
                case SDL_MOUSEMOTION:
                    to_display(e.motion.x, e.motion.y, px, py);
                    in.pointer_move(px, py);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.repeat) break;
                    std::string name = key_name(e.key.keysym.sym);
                    if (name.empty()) break;
                    if (e.type == SDL_KEYDOWN)
                        in.key_down(name);
                    else
                        in.key_up(name);
                    break;
                }
                case SDL_RENDER_DEVICE_RESET:
                    // Every texture is gone: art and text are rasterised again on their next draw.
                    drop_textures();
                    break;
                default:
                    break;
            }
        }
        return open;
    }

    void wait_for_next_frame() {
        if (!window) return;
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 period = static_cast<Uint64>(freq * frame_seconds);
        Uint64 now = SDL_GetPerformanceCounter();
        if (last_wait != 0) {
            double interval = static_cast<double>(now - last_wait) / static_cast<double>(freq);
            average_interval += (interval - average_interval) * 0.05;
            // A driver that claims vsync but does not wait: keep time ourselves.
            if (!pace && average_interval < frame_seconds * 0.8) pace = true;
        }
        if (pace) {
            if (next_frame_due == 0 || now > next_frame_due + period) next_frame_due = now;
            next_frame_due += period;
            if (next_frame_due > now) {
                Uint64 ms = (next_frame_due - now) * 1000 / freq;
                if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
            }
        }
        last_wait = SDL_GetPerformanceCounter();
    }

    void play_music_loop() {
        if (!window || options.music_file.empty()) return;
        if (!audio_tried) {
            audio_tried = true;
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
            Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
            if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                return;
            }
            audio_open = true;
        }
        if (!audio_open) return;
        if (!music) {
            if (music_reported) return;
            music.reset(Mix_LoadMUS(options.music_file.c_str()));
            if (!music) {
                music_reported = true;
                std::cerr << "sdl: cannot load music " << options.music_file << ": "
                          << Mix_GetError() << '\n';
                return;
            }
        }
        if (!Mix_PlayingMusic()) Mix_PlayMusic(music.get(), -1);
    }
};

// ---- sdl_backend ------------------------------------------------------------------------------

sdl_backend::sdl_backend(const sdl_options& options) : s_(std::make_unique<state>(options)) {
    s_->start();
}

sdl_backend::~sdl_backend() = default;

void sdl_backend::load(const asset_table& assets) {
    s_->drop_textures();
    s_->sprite_defs = assets.sprites;
    s_->sprite_frames.clear();
    for (const auto& d : s_->sprite_defs)
        s_->sprite_frames.emplace_back(static_cast<std::size_t>(std::max(0, d.frames)));
    s_->fonts.clear();
    for (const auto& d : assets.fonts) {
        state::font_slot f;
        f.def = d;
        s_->fonts.push_back(std::move(f));
    }
    s_->reported_sprites.clear();
    s_->reported_fonts.clear();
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

void sdl_backend::begin_frame(const view_mapping& mapping) {
    if (s_->window) {
        s_->begin_frame(mapping);
        return;
    }
    s_->mapping = mapping;  // text is measured at this frame's scale
    s_->have_mapping = true;
    s_->recording.clear();
}

void sdl_backend::draw_sprite(int sprite, int frame, double x, double y, double xscale,
                              double yscale, double alpha) {
    if (s_->window)
        s_->draw_sprite(sprite, frame, x, y, xscale, yscale, alpha);
    else
        s_->recording.push_back(
            {draw_call::type::sprite, sprite, frame, x, y, xscale, yscale, alpha, 1, {}, {}});
}

void sdl_backend::fill_rect(double x1, double y1, double x2, double y2, colour c, double alpha) {
    if (s_->window)
        s_->fill_rect(x1, y1, x2, y2, c, alpha);
    else
        s_->recording.push_back({draw_call::type::rect, 0, 0, x1, y1, x2, y2, alpha, 1, c, {}});
}

void sdl_backend::draw_text_line(int font, std::string_view text, double x, double y, colour c,
                                 double alpha, double scale) {
    if (s_->window)
        s_->draw_text_line(font, text, x, y, c, alpha, scale);
    else
        s_->recording.push_back(
            {draw_call::type::text, font, 0, x, y, 0, 0, alpha, scale, c, std::string(text)});
}

void sdl_backend::end_frame() {
    if (s_->window) {
        s_->end_frame();
        return;
    }
    std::swap(s_->last_frame, s_->recording);
    s_->last_mapping = s_->mapping;
    s_->have_last_frame = true;
}

double sdl_backend::text_width(int font, std::string_view text) {
    return s_->text_width(font, text);
}

double sdl_backend::line_height(int font) { return s_->line_height(font); }

bool sdl_backend::save_png(const std::string& path) { return s_->save_png(path); }

bool sdl_backend::pump(input& in) { return s_->pump(in); }

void sdl_backend::play_music_loop() { s_->play_music_loop(); }

void sdl_backend::wait_for_next_frame() { s_->wait_for_next_frame(); }

bool sdl_backend::headless() const { return s_->window == nullptr; }

long long sdl_backend::text_rasterisations() const { return s_->rasterised_lines; }

int sdl_backend::cached_text_lines() const { return static_cast<int>(s_->cached_lines()); }

}  // namespace blokkelo
