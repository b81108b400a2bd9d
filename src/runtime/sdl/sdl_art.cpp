// Rasterises the SVG art with SDL_image at the display's pixel size and draws its textures.
#include "runtime/sdl/sdl_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "runtime/diagnostics.hpp"
#include "runtime/sdl/sdl_icon.hpp"

namespace blokkelo::sdl_detail {

namespace {

// A texture of the picture; one that can be locked, and so read back, when it is to be shaded.
texture_ptr texture_of(SDL_Renderer* renderer, SDL_Surface* img, bool lockable) {
    if (lockable) {
        texture_ptr t(SDL_CreateTexture(renderer, img->format->format, SDL_TEXTUREACCESS_STREAMING,
                                        img->w, img->h));
        if (t && SDL_UpdateTexture(t.get(), nullptr, img->pixels, img->pitch) == 0) return t;
    }
    return texture_ptr(SDL_CreateTextureFromSurface(renderer, img));
}

// The picture's solid copy, one column wider when its width is even. SDL copies the rows of a
// software texture with a loop of its own, eight bytes a step, whenever both row lengths in bytes
// divide by eight, which takes several times as long as the C library's copy it uses otherwise;
// the extra column is never drawn.
texture_ptr solid_texture_of(SDL_Renderer* renderer, SDL_Surface* img) {
    const int w = img->w % 2 == 0 ? img->w + 1 : img->w;
    texture_ptr t(
        SDL_CreateTexture(renderer, img->format->format, SDL_TEXTUREACCESS_STREAMING, w, img->h));
    const SDL_Rect area{0, 0, img->w, img->h};
    if (!t || SDL_UpdateTexture(t.get(), &area, img->pixels, img->pitch) != 0) return nullptr;
    return t;
}

// Each byte of a pixel times m / 255, rounded down, exactly: what SDL's blending leaves of a
// channel under a darkening of 255 - m. Two channels at a time, one in each 16-bit half: v * m
// is at most 65025, and x + 1 + (x >> 8), which divides by 255 exactly, stays below 65536.
inline Uint32 times_255ths(Uint32 p, Uint32 m) {
    auto two = [m](Uint32 pair) {
        const Uint32 x = pair * m;
        return ((x + 0x00010001u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    };
    return two(p & 0x00ff00ffu) | two((p >> 8) & 0x00ff00ffu) << 8;
}

// How a partly covered pixel is shaded. Blended over its background, a pixel of colour s and
// cover a leaves s * a / 256 + d * (255 - a) / 256, each part rounded down; darkened after, by
// m / 255, rounded down again. Drawn shaded, over a background already shaded, the parts are
// rounded differently, and low cover leaves the rounding of the background's part to count for
// more. Shading s by m / 255 plus (256 / a) * (1/2 + (255 - a) / 512 - m / 255) evens out those
// roundings on average, so that the two pictures part by more than a step at as few pixels as
// rounding allows. In 1/256 steps: `base` by channel value, `lift` by cover.
struct partial_shading {
    std::array<int, 256> base{};
    std::array<int, 256> lift{};
    explicit partial_shading(Uint32 m) {
        for (int v = 0; v < 256; ++v)
            base[static_cast<std::size_t>(v)] = v * static_cast<int>(m) * 256 / 255;
        for (int a = 1; a < 256; ++a)
            lift[static_cast<std::size_t>(a)] = static_cast<int>(
                std::lround(256.0 * 256.0 / a * (0.5 + (255.0 - a) / 512.0 - m / 255.0)));
    }
    Uint32 channel(Uint32 v, Uint32 a) const {
        return static_cast<Uint32>(std::clamp((base[v] + lift[a] + 128) >> 8, 0, 255));
    }
};

// The pixels of `area` from one 32-bit picture into another with every channel but the alpha
// channel (`keep`, at `alpha_shift`) times m / 255: rounded down where the picture covers all
// (what a darkening leaves of it), evened out where it covers in part. With `alpha_shift` -1
// every pixel is rounded down: a picture without alpha, or one drawn stretched, whose filtering
// would smear the evening out into its neighbours.
void shade_area(const void* from, int from_pitch, void* to, int to_pitch, const SDL_Rect& area,
                Uint32 keep, int alpha_shift, Uint32 m, const partial_shading& partial) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        const auto* src =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from) +
                                            static_cast<std::ptrdiff_t>(y) * from_pitch) +
            area.x;
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to) +
                                              static_cast<std::ptrdiff_t>(y) * to_pitch) +
                    area.x;
        for (int x = 0; x < area.w; ++x) {
            const Uint32 p = src[x];
            const Uint32 a = alpha_shift >= 0 ? (p & keep) >> alpha_shift : 255;
            if (a == 255 || a == 0) {
                dst[x] = (p & keep) | (times_255ths(p, m) & ~keep);
                continue;
            }
            Uint32 out = p & keep;
            for (int shift = 0; shift < 32; shift += 8)
                if (shift != alpha_shift) out |= partial.channel((p >> shift) & 0xff, a) << shift;
            dst[x] = out;
        }
    }
}

// `copy` made beside `base` (same format, size and modes), then the areas of base shaded into
// it; false when base cannot be read back.
bool shade_into(SDL_Renderer* renderer, SDL_Texture* base, texture_ptr& copy,
                const std::vector<SDL_Rect>& areas, Uint8 m, bool pixel_for_pixel) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(base, &format, &access, &w, &h) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_BYTESPERPIXEL(format) != 4)
        return false;
    if (!copy) {
        copy.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h));
        if (!copy) return false;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(base, &mode);
        SDL_SetTextureBlendMode(copy.get(), mode);
        SDL_SetTextureScaleMode(copy.get(), SDL_ScaleModeLinear);
    }
    void* from = nullptr;
    void* to = nullptr;
    int from_pitch = 0, to_pitch = 0;
    if (SDL_LockTexture(base, nullptr, &from, &from_pitch) != 0) return false;
    if (SDL_LockTexture(copy.get(), nullptr, &to, &to_pitch) != 0) {
        SDL_UnlockTexture(base);
        return false;
    }
    Uint32 rmask = 0, gmask = 0, bmask = 0, amask = 0;
    int bpp = 0;
    SDL_PixelFormatEnumToMasks(format, &bpp, &rmask, &gmask, &bmask, &amask);
    int alpha_shift = 0;
    while (amask != 0 && ((amask >> alpha_shift) & 1) == 0) ++alpha_shift;
    const partial_shading partial(m);
    for (const SDL_Rect& a : areas)
        shade_area(from, from_pitch, to, to_pitch, a, amask,
                   amask != 0 && pixel_for_pixel ? alpha_shift : -1, m, partial);
    SDL_UnlockTexture(copy.get());
    SDL_UnlockTexture(base);
    return true;
}

}  // namespace

void sdl_art::load(const std::vector<sprite_def>& sprites, std::string sprite_dir) {
    sprites_.clear();
    for (const sprite_def& d : sprites) {
        sprite_slot s;
        s.def = d;
        s.frames.resize(static_cast<std::size_t>(std::max(0, d.frames)));
        sprites_.push_back(std::move(s));
    }
    dir_ = std::move(sprite_dir);
    reported_.clear();
}

bool sdl_art::valid(int sprite) {
    if (sprite >= 0 && static_cast<std::size_t>(sprite) < sprites_.size()) return true;
    if (reported_.insert(sprite).second)
        diagnostics() << "sdl: no sprite number " << sprite << '\n';
    return false;
}

void sdl_art::mark_drawn(int sprite, bool shaded) {
    if (sprite < 0 || static_cast<std::size_t>(sprite) >= sprites_.size()) return;
    sprite_slot& s = sprites_[static_cast<std::size_t>(sprite)];
    s.last_drawn = frame_;
    if (shaded) s.last_shaded = frame_;
}

// A splash frame at full screen is several megabytes: once the animation has moved on, or the
// screen is gone, its pictures are let go at once. A shaded copy lives while a darkening lies
// over its art, and goes a few frames after the popup has closed.
void sdl_art::end_frame() {
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        sprite_slot& s = sprites_[i];
        if (frame_ - s.last_shaded > keep_shaded_frames)
            for (sprite_frame& f : s.frames)
                if (f.shaded.picture) f.shaded = {};
        // Art made ahead for a screen that is gone is not wanted any more.
        if (s.def.made_ahead && s.last_drawn != frame_) prefetch_.forget(static_cast<int>(i));
        if (!s.def.stream || s.last_drawn == frame_) continue;
        for (sprite_frame& f : s.frames) {
            f.texture.reset();
            f.solid.reset();
        }
        prefetch_.forget(static_cast<int>(i));
    }
    keep_within_budget();
}

std::size_t sdl_art::held_bytes(const sprite_slot& s) {
    std::size_t bytes = 0;
    for (const sprite_frame& f : s.frames) {
        const std::size_t pixels =
            static_cast<std::size_t>(f.texture_w) * static_cast<std::size_t>(f.texture_h) * 4;
        const int copies = (f.texture ? 1 : 0) + (f.solid ? 1 : 0) + (f.shaded.picture ? 1 : 0) +
                           (f.shaded.solid ? 1 : 0);
        bytes += pixels * static_cast<std::size_t>(copies);
    }
    return bytes;
}

// Art no frame has drawn for half a second belongs to screens left behind. A little of it is
// kept, the most recently drawn first, so that going back a screen is instant; the rest is let
// go, and made again if that screen comes back.
bool sdl_art::idle(const sprite_slot& s) const { return frame_ - s.last_drawn > idle_after_frames; }

void sdl_art::keep_within_budget() {
    std::vector<std::pair<long long, std::size_t>> idle_art;  // last drawn, sprite
    std::size_t held = 0;
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        const sprite_slot& s = sprites_[i];
        if (!idle(s)) continue;
        const std::size_t bytes = held_bytes(s);
        if (bytes == 0) continue;
        held += bytes;
        idle_art.emplace_back(s.last_drawn, i);
    }
    if (held <= idle_budget_) return;
    std::sort(idle_art.begin(), idle_art.end());
    for (const auto& [when, i] : idle_art) {
        if (held <= idle_budget_) break;
        sprite_slot& s = sprites_[i];
        held -= held_bytes(s);
        for (sprite_frame& f : s.frames) {
            f.texture.reset();
            f.solid.reset();
            f.shaded = {};
        }
        prefetch_.forget(static_cast<int>(i));
    }
}

std::size_t sdl_art::idle_bytes() const {
    std::size_t held = 0;
    for (const sprite_slot& s : sprites_)
        if (idle(s)) held += held_bytes(s);
    return held;
}

void sdl_art::drop_textures() {
    for (sprite_slot& s : sprites_)
        for (sprite_frame& f : s.frames) {
            f.texture.reset();
            f.solid.reset();
            f.shaded = {};
        }
}

int sdl_art::shaded_textures(int sprite) const {
    if (sprite < 0 || static_cast<std::size_t>(sprite) >= sprites_.size()) return 0;
    int n = 0;
    for (const sprite_frame& f : sprites_[static_cast<std::size_t>(sprite)].frames)
        if (f.shaded.picture) ++n;
    return n;
}

bool sdl_art::shade(SDL_Renderer* renderer, sprite_frame& f, Uint8 m, bool whole) {
    sprite_frame::shaded_copy& c = f.shaded;
    if (c.picture && c.shade == m && (c.whole || !whole)) return true;
    std::vector<SDL_Rect> picture_areas, solid_areas;
    if (whole) picture_areas.push_back({0, 0, f.texture_w, f.texture_h});
    for (const coverage_span& span : f.spans) {
        if (!whole && (!span.opaque || !f.solid)) picture_areas.push_back(span.area);
        if (span.opaque && f.solid) solid_areas.push_back(span.area);
    }
    const bool made =
        shade_into(renderer, f.texture.get(), c.picture, picture_areas, m, !whole) &&
        (!f.solid || shade_into(renderer, f.solid.get(), c.solid, solid_areas, m, true));
    if (!made) {
        c = {};
        return false;
    }
    c.shade = m;
    c.whole = whole;
    return true;
}

int sdl_art::live_textures(int sprite) const {
    if (sprite < 0 || static_cast<std::size_t>(sprite) >= sprites_.size()) return 0;
    int n = 0;
    for (const sprite_frame& f : sprites_[static_cast<std::size_t>(sprite)].frames)
        if (f.texture) ++n;
    return n;
}

std::string sdl_art::path(const sprite_def& d, int frame) const {
    return dir_ + "/" + std::string(d.name) + "_" + std::to_string(frame) + ".svg";
}

void sdl_art::report(sprite_frame& f, const std::string& source, const char* why) {
    f.failed = true;
    diagnostics() << "sdl: cannot draw sprite " << source << ": " << why << '\n';
}

raster_result sdl_art::make_surface(const sprite_def& d, const std::string& file, int frame, int w,
                                    int h, bool as_painted) {
    raster_result out;
    std::string svg;
    if (d.generate) {
        try {
            svg = d.generate(frame);
        } catch (const std::exception& e) {
            out.error = e.what();
            return out;
        }
    } else {
        std::size_t size = 0;
        SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
        void* data = in ? SDL_LoadFile_RW(in, &size, 1) : nullptr;
        if (!data) {
            out.error = SDL_GetError();
            return out;
        }
        svg.assign(static_cast<const char*>(data), size);
        SDL_free(data);
    }
    out.surface = paint_svg(svg, w, h, out.error);
    if (!out.surface || as_painted) return out;
    // The rasteriser paints in RGBA byte order; displays keep ARGB. Reordered once here, the
    // picture is copied and blended straight onto the display every frame, without reordering
    // each pixel's bytes on the way (a picture that cannot be is drawn as it is, more slowly).
    put_in_argb_order(out.surface);
    out.spans = coverage_of(out.surface.get());
    return out;
}

void sdl_art::rasterise(SDL_Renderer* renderer, sprite_slot& s, int sprite, int frame, int w, int h,
                        std::optional<raster_result> made_ahead) {
    const sprite_def& d = s.def;
    sprite_frame& slot = s.frames[static_cast<std::size_t>(frame)];
    slot.texture.reset();
    // A stream sprite shows one frame at a time: the one before goes before this one is made.
    if (d.stream)
        for (sprite_frame& other : s.frames) {
            other.texture.reset();
            other.solid.reset();
        }

    const std::string source =
        d.generate ? std::string(d.name) + " frame " + std::to_string(frame) : path(d, frame);
    std::optional<raster_result> ahead = std::move(made_ahead);
    // A stream frame made ahead, or art asked for before the frame (when no worker has begun
    // it, it is made here).
    if (!ahead && ahead_) ahead = prefetch_.take(sprite, frame, w, h);
    raster_result made =
        ahead ? std::move(*ahead) : make_surface(d, source, frame, w, h, as_painted_);
    if (!made.surface) {
        report(slot, source, made.error.c_str());
        return;
    }
    SDL_Surface* img = made.surface.get();
    slot.shaded = {};
    slot.texture = texture_of(renderer, img, shade_copies_);
    if (!slot.texture) {
        report(slot, source, SDL_GetError());
        return;
    }
    slot.spans = std::move(made.spans);
    slot.solid.reset();
    const bool any_solid = std::any_of(slot.spans.begin(), slot.spans.end(),
                                       [](const coverage_span& c) { return c.opaque; });
    // A stream frame is drawn about once: a copy of it in the display's format would cost more
    // than it saves.
    if (solid_format_ != 0 && any_solid && !d.stream) {
        surface_ptr same(SDL_ConvertSurfaceFormat(img, solid_format_, 0));
        if (same) slot.solid = solid_texture_of(renderer, same.get());
        if (slot.solid) SDL_SetTextureBlendMode(slot.solid.get(), SDL_BLENDMODE_NONE);
    }
    slot.opaque = slot.spans.size() == 1 && slot.spans[0].opaque &&
                  slot.spans[0].area.w == img->w && slot.spans[0].area.h == img->h;
    SDL_SetTextureBlendMode(slot.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(slot.texture.get(), SDL_ScaleModeLinear);
    slot.w = w;
    slot.h = h;
    slot.texture_w = img->w;
    slot.texture_h = img->h;
    // The art is scaled uniformly to fit the size asked for.
    slot.pixels_per_unit = std::min(w / d.width, h / d.height);
}

void sdl_art::make_early(int sprite, const sprite_def& d, int frame, double scale,
                         std::string sprite_dir) {
    if (d.width <= 0 || d.height <= 0 || frame < 0 || frame >= d.frames) return;
    dir_ = std::move(sprite_dir);
    sprite_slot s;
    s.def = d;
    ask_workers(s, sprite, frame, to_pixels(d.width, scale), to_pixels(d.height, scale), true);
}

// The frames after the one on show are made on the workers, and those before it let go.
void sdl_art::ask_ahead(int sprite, int frame, int w, int h) {
    sprite_slot& s = sprites_[static_cast<std::size_t>(sprite)];
    prefetch_.forget(sprite, frame);
    const int last = static_cast<int>(s.frames.size()) - 1;
    for (int f = frame + 1; f <= std::min(last, frame + lookahead); ++f) {
        const sprite_def d = s.def;
        prefetch_.request(sprite, f, w, h, [d, f, w, h] { return make_surface(d, {}, f, w, h); });
    }
}

void sdl_art::ask_after_drawing() {
    if (const std::optional<ahead_ask> a = std::exchange(ask_after_drawing_, std::nullopt))
        ask_ahead(a->sprite, a->frame, a->w, a->h);
}

// Art made ahead: the frame from the workers when it is ready, asked for when it is not.
bool sdl_art::made_ahead(SDL_Renderer* renderer, sprite_slot& s, int sprite, int frame, int w,
                         int h) {
    if (std::optional<raster_result> made = prefetch_.ready(sprite, frame, w, h)) {
        rasterise(renderer, s, sprite, frame, w, h, std::move(made));
        return true;
    }
    ask_workers(s, sprite, frame, w, h, true);
    return false;
}

void sdl_art::ask_workers(const sprite_slot& s, int sprite, int frame, int w, int h, bool first,
                          bool later) {
    const sprite_def d = s.def;
    const std::string source = d.generate ? std::string() : path(d, frame);
    prefetch_.request(
        sprite, frame, w, h,
        [d, source, frame, w, h] { return make_surface(d, source, frame, w, h); }, first, later);
}

// A plain card the size of the picture, in the sprite's own colours: the picture's place while
// it is being made.
void sdl_art::draw_stand_in(SDL_Renderer* renderer, const sprite_def& d, const SDL_FRect& box,
                            Uint8 alpha, Uint8 shade) {
    stood_in_ = true;
    const float rim = std::max(2.0f, std::min(box.w, box.h) * 0.03f);
    const SDL_FRect face{box.x + rim, box.y + rim, box.w - 2 * rim, box.h - 2 * rim};
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const colour r = shaded(d.stand_in_rim, shade), f = shaded(d.stand_in_face, shade);
    SDL_SetRenderDrawColor(renderer, r.r, r.g, r.b, alpha);
    SDL_RenderFillRectF(renderer, &box);
    if (face.w <= 0 || face.h <= 0) return;
    SDL_SetRenderDrawColor(renderer, f.r, f.g, f.b, alpha);
    SDL_RenderFillRectF(renderer, &face);
}

// What a sprite drawn at (x, y) with these scales covers on the display, at its size in units.
SDL_FRect sdl_art::box_of(const view_mapping& mapping, const sprite_def& d, double scale, double x,
                          double y, double xs, double ys) {
    const double x0 = mapping.to_display_x(x) - d.origin_x * scale * xs;
    const double y0 = mapping.to_display_y(y) - d.origin_y * scale * ys;
    const double x1 = x0 + d.width * scale * xs, y1 = y0 + d.height * scale * ys;
    return {static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)),
            static_cast<float>(std::abs(x1 - x0)), static_cast<float>(std::abs(y1 - y0))};
}

// Where a rasterised frame lands: by the texture's own pixels, so that unscaled art lands 1:1 on
// the display.
sdl_art::placement sdl_art::place(const view_mapping& mapping, const sprite_def& d,
                                  const sprite_frame& slot, double x, double y, double xs,
                                  double ys) {
    placement p;
    const double ppu = slot.pixels_per_unit;
    p.left = mapping.to_display_x(x) - d.origin_x * ppu * xs;
    p.top = mapping.to_display_y(y) - d.origin_y * ppu * ys;
    p.right = p.left + slot.texture_w * xs;
    p.bottom = p.top + slot.texture_h * ys;
    if (p.right < p.left) {
        std::swap(p.left, p.right);
        p.flip |= SDL_FLIP_HORIZONTAL;
    }
    if (p.bottom < p.top) {
        std::swap(p.top, p.bottom);
        p.flip |= SDL_FLIP_VERTICAL;
    }
    // A scale that changes the picture's size by less than half a pixel (a pop-in settles just
    // past 1) draws it pixel for pixel, centred where the scaled picture would be.
    const bool unscaled =
        same_size(p.right - p.left, slot.texture_w) && same_size(p.bottom - p.top, slot.texture_h);
    if (unscaled) {
        p.left = std::round((p.left + p.right - slot.texture_w) / 2);
        p.top = std::round((p.top + p.bottom - slot.texture_h) / 2);
        p.right = p.left + slot.texture_w;
        p.bottom = p.top + slot.texture_h;
    }
    p.by_spans = p.flip == SDL_FLIP_NONE && unscaled && !slot.spans.empty();
    return p;
}

const std::vector<coverage_span>* sdl_art::strips_at(const view_mapping& mapping, double scale,
                                                     int sprite, int frame, double x, double y,
                                                     double xs, double ys, const SDL_Rect& visible,
                                                     SDL_Point& top_left) {
    if (sprite < 0 || static_cast<std::size_t>(sprite) >= sprites_.size()) return nullptr;
    const sprite_slot& s = sprites_[static_cast<std::size_t>(sprite)];
    const sprite_def& d = s.def;
    // A stream sprite's frames make way for one another while a frame is drawn.
    if (d.stream || s.frames.empty() || d.width <= 0 || d.height <= 0 || xs == 0 || ys == 0)
        return nullptr;
    frame = std::clamp(frame, 0, static_cast<int>(s.frames.size()) - 1);
    const sprite_frame& slot = s.frames[static_cast<std::size_t>(frame)];
    if (slot.failed || !ready_at(slot, to_pixels(d.width, scale), to_pixels(d.height, scale)) ||
        !overlaps(box_of(mapping, d, scale, x, y, xs, ys), visible, 0))
        return nullptr;
    const placement p = place(mapping, d, slot, x, y, xs, ys);
    if (!p.by_spans) return nullptr;
    top_left = {static_cast<int>(p.left), static_cast<int>(p.top)};
    return &slot.spans;
}

void sdl_art::prepare(const std::vector<int>& sprites, double scale) {
    for (int old : prepared_)
        if (std::find(sprites.begin(), sprites.end(), old) == sprites.end()) prefetch_.forget(old);
    prepared_ = sprites;
    if (!ahead_) return;
    for (int sprite : sprites) {
        if (sprite < 0 || static_cast<std::size_t>(sprite) >= sprites_.size()) continue;
        const sprite_slot& s = sprites_[static_cast<std::size_t>(sprite)];
        const sprite_def& d = s.def;
        if (d.stream || d.made_ahead || d.width <= 0 || d.height <= 0) continue;
        const int w = to_pixels(d.width, scale), h = to_pixels(d.height, scale);
        for (int frame = 0; frame < static_cast<int>(s.frames.size()); ++frame) {
            const sprite_frame& slot = s.frames[static_cast<std::size_t>(frame)];
            if (!slot.failed && !ready_at(slot, w, h))
                ask_workers(s, sprite, frame, w, h, false, true);
        }
    }
}

bool sdl_art::ask_before_drawing(SDL_Renderer* renderer, const view_mapping& mapping, double scale,
                                 int sprite, int frame, double x, double y, double xs, double ys,
                                 const SDL_Rect& visible) {
    if (!ahead_ || sprite < 0 || static_cast<std::size_t>(sprite) >= sprites_.size()) return false;
    sprite_slot& s = sprites_[static_cast<std::size_t>(sprite)];
    const sprite_def& d = s.def;
    // Stream frames and art made ahead have ways of their own to the workers.
    if (d.stream || d.made_ahead || s.frames.empty() || d.width <= 0 || d.height <= 0 || xs == 0 ||
        ys == 0)
        return false;
    frame = std::clamp(frame, 0, static_cast<int>(s.frames.size()) - 1);
    const sprite_frame& slot = s.frames[static_cast<std::size_t>(frame)];
    const int w = to_pixels(d.width, scale), h = to_pixels(d.height, scale);
    if (slot.failed || ready_at(slot, w, h)) return false;
    if (!overlaps(box_of(mapping, d, scale, x, y, xs, ys), visible, 0)) return false;
    if (!prefetch_.finished(sprite, frame, w, h)) {
        ask_workers(s, sprite, frame, w, h, false);
        return true;
    }
    if (adopted_pixels_ >= adopt_pixels_per_frame) return true;
    adopted_pixels_ += static_cast<long long>(w) * h;
    rasterise(renderer, s, sprite, frame, w, h);
    return false;
}

void sdl_art::draw(SDL_Renderer* renderer, const view_mapping& mapping, double scale, int sprite,
                   int frame, double x, double y, double xs, double ys, double alpha,
                   Uint8 shade_by, const std::span<const coverage_span>* seen) {
    if (!valid(sprite)) return;
    sprite_slot& s = sprites_[static_cast<std::size_t>(sprite)];
    s.last_drawn = frame_;
    const sprite_def& d = s.def;
    if (s.frames.empty() || d.width <= 0 || d.height <= 0) return;
    const Uint8 a = to_byte(alpha);
    if (a == 0 || xs == 0 || ys == 0) return;
    frame = std::clamp(frame, 0, static_cast<int>(s.frames.size()) - 1);
    sprite_frame& slot = s.frames[static_cast<std::size_t>(frame)];
    if (slot.failed) return;

    const int w = to_pixels(d.width, scale);
    const int h = to_pixels(d.height, scale);
    // What the picture covers on the display: art wholly outside what is seen is neither drawn
    // nor rasterised, and art made ahead is asked for while it is still near.
    const SDL_FRect box = box_of(mapping, d, scale, x, y, xs, ys);
    const bool ahead = ahead_ && d.made_ahead;
    const bool ready = ready_at(slot, w, h);
    if (!overlaps(box, visible_, 0)) {
        if (ahead && !ready && overlaps(box, visible_, 1))
            ask_workers(s, sprite, frame, w, h, false);
        return;
    }
    if (!ready) {
        // Parts worked out for the frame before it was drawn belong to art that was ready then.
        seen = nullptr;
        if (ahead) {
            if (!made_ahead(renderer, s, sprite, frame, w, h)) {
                draw_stand_in(renderer, d, box, a, shade_by);
                return;
            }
        } else if (ahead_ && d.stream && !wait_for_streams_) {
            // Left out while a worker makes it: the screen's colour shows in its place, and the
            // frames after it are asked for as if it had been drawn.
            if (!made_ahead(renderer, s, sprite, frame, w, h)) {
                stood_in_ = true;
                if (d.generate) ask_after_drawing_ = ahead_ask{sprite, frame, w, h};
                return;
            }
        } else {
            rasterise(renderer, s, sprite, frame, w, h);
            if (ahead_ && d.stream && d.generate)
                ask_after_drawing_ = ahead_ask{sprite, frame, w, h};
        }
    }
    if (!slot.texture) return;

    const placement p = place(mapping, d, slot, x, y, xs, ys);
    SDL_Texture* picture = slot.texture.get();
    SDL_Texture* solid = slot.solid.get();
    Uint8 tint = shade_by;
    if (shade_by < 255 && shade_copies_ && shade(renderer, slot, shade_by, !p.by_spans)) {
        picture = slot.shaded.picture.get();
        solid = slot.shaded.solid.get();
        tint = 255;
    }
    SDL_SetTextureAlphaMod(picture, a);
    SDL_SetTextureColorMod(picture, tint, tint, tint);
    if (solid) SDL_SetTextureColorMod(solid, tint, tint, tint);
    if (p.by_spans) {
        // Drawn pixel for pixel: only the painted strips are drawn, and the solid ones copied;
        // of those, only what art drawn later leaves seen.
        draw_spans(renderer, picture, solid,
                   seen != nullptr ? *seen : std::span<const coverage_span>(slot.spans),
                   static_cast<int>(p.left), static_cast<int>(p.top), a);
        return;
    }
    const SDL_FRect dst{static_cast<float>(p.left), static_cast<float>(p.top),
                        static_cast<float>(p.right - p.left), static_cast<float>(p.bottom - p.top)};
    // A full-screen background is most of a frame's pixels: copied, not blended, when it can be.
    SDL_SetTextureBlendMode(picture,
                            slot.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (p.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer, picture, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer, picture, nullptr, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(p.flip));
}

}  // namespace blokkelo::sdl_detail
