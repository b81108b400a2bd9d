// Rasterises the SVG art with SDL_image at the display's pixel size and draws its textures.
#include "runtime/sdl/sdl_art.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "runtime/diagnostics.hpp"

namespace blokkelo::sdl_detail {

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

void sdl_art::mark_drawn(int sprite) {
    if (sprite >= 0 && static_cast<std::size_t>(sprite) < sprites_.size())
        sprites_[static_cast<std::size_t>(sprite)].last_drawn = frame_;
}

// A splash frame at full screen is several megabytes: once the animation has moved on, or the
// screen is gone, its pictures are let go at once.
void sdl_art::end_frame() {
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        sprite_slot& s = sprites_[i];
        if (!s.def.stream || s.last_drawn == frame_) continue;
        for (sprite_frame& f : s.frames) {
            f.texture.reset();
            f.solid.reset();
        }
        prefetch_.forget(static_cast<int>(i));
    }
}

void sdl_art::drop_textures() {
    for (sprite_slot& s : sprites_)
        for (sprite_frame& f : s.frames) {
            f.texture.reset();
            f.solid.reset();
        }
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
                                    int h) {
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
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) {
        out.error = SDL_GetError();
        return out;
    }
    if (IMG_isSVG(rw))
        out.surface.reset(IMG_LoadSizedSVG_RW(rw, w, h));
    else
        SDL_SetError("not SVG art");
    SDL_RWclose(rw);
    if (!out.surface) {
        out.error = SDL_GetError();
        return out;
    }
    // The rasteriser paints in RGBA byte order; displays keep ARGB. Converted once here, the
    // picture is copied and blended straight onto the display every frame, without reordering
    // each pixel's bytes on the way.
    if (out.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface_ptr converted(
            SDL_ConvertSurfaceFormat(out.surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (converted) out.surface = std::move(converted);
    }
    out.spans = coverage_of(out.surface.get());
    return out;
}

void sdl_art::rasterise(SDL_Renderer* renderer, sprite_slot& s, int sprite, int frame, int w,
                        int h) {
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
    std::optional<raster_result> ahead;
    if (d.stream) ahead = prefetch_.take(sprite, frame, w, h);
    raster_result made = ahead ? std::move(*ahead) : make_surface(d, source, frame, w, h);
    if (!made.surface) {
        report(slot, source, made.error.c_str());
        return;
    }
    SDL_Surface* img = made.surface.get();
    slot.texture.reset(SDL_CreateTextureFromSurface(renderer, img));
    if (!slot.texture) {
        report(slot, source, SDL_GetError());
        return;
    }
    slot.spans = std::move(made.spans);
    slot.solid.reset();
    const bool any_solid = std::any_of(slot.spans.begin(), slot.spans.end(),
                                       [](const coverage_span& c) { return c.opaque; });
    if (solid_format_ != 0 && any_solid) {
        surface_ptr same(SDL_ConvertSurfaceFormat(img, solid_format_, 0));
        if (same) slot.solid.reset(SDL_CreateTextureFromSurface(renderer, same.get()));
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

void sdl_art::draw(SDL_Renderer* renderer, const view_mapping& mapping, double scale, int sprite,
                   int frame, double x, double y, double xs, double ys, double alpha) {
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
    if (!slot.texture || slot.w != w || slot.h != h) {
        rasterise(renderer, s, sprite, frame, w, h);
        if (ahead_ && d.stream && d.generate) ask_ahead(sprite, frame, w, h);
    }
    if (!slot.texture) return;

    // Place by the texture's own pixels so that unscaled art lands 1:1 on the display.
    const double ppu = slot.pixels_per_unit;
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
    SDL_SetTextureAlphaMod(slot.texture.get(), a);
    if (flip == SDL_FLIP_NONE && near_one(xs) && near_one(ys) && !slot.spans.empty()) {
        // Drawn pixel for pixel: only the painted strips are drawn, and the solid ones copied.
        draw_spans(renderer, slot.texture.get(), slot.solid.get(), slot.spans,
                   static_cast<int>(left), static_cast<int>(top), a);
        return;
    }
    const SDL_FRect dst{static_cast<float>(left), static_cast<float>(top),
                        static_cast<float>(right - left), static_cast<float>(bottom - top)};
    // A full-screen background is most of a frame's pixels: copied, not blended, when it can be.
    SDL_SetTextureBlendMode(slot.texture.get(),
                            slot.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer, slot.texture.get(), nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer, slot.texture.get(), nullptr, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
}

}  // namespace blokkelo::sdl_detail
