// The game's SVG art as textures at the display's pixel size (private to the SDL side).
#pragma once

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/assets.hpp"
#include "runtime/backend.hpp"
#include "runtime/sdl/sdl_handles.hpp"
#include "runtime/sdl/sdl_prefetch.hpp"

namespace blokkelo::sdl_detail {

// Every sprite frame is rasterised on its first draw at the size the display shows it, and again
// when that size changes. Stream sprites (the splash animations, each frame a full screen drawn
// once) keep only the frame being drawn, and let it go in the first frame that does not draw them.
class sdl_art {
public:
    void load(const std::vector<sprite_def>& sprites, std::string sprite_dir);

    // Called by the backend around every frame of the game, drawn or only recorded.
    void begin_frame() {
        ++frame_;
        adopted_pixels_ = 0;
    }
    void end_frame();
    // The sprite is part of this frame (recorded runs draw it later, or never), shaded by a
    // darkening over it or not.
    void mark_drawn(int sprite, bool shaded = false);

    // `shade` multiplies the picture's colours (255: as drawn). `seen`, when given, are the
    // parts of the picture's strips to draw, worked out from strips_at for this very call.
    void draw(SDL_Renderer* renderer, const view_mapping& mapping, double scale, int sprite,
              int frame, double x, double y, double xscale, double yscale, double alpha,
              Uint8 shade = 255, const std::span<const coverage_span>* seen = nullptr);
    // The strips a draw with these arguments will paint pixel for pixel, with the display pixel
    // its top-left corner lands on, when what can be seen is `visible`: only for art rasterised
    // at this size already and drawn unscaled and unflipped; null otherwise (then it is drawn
    // whole, or not at all).
    const std::vector<coverage_span>* strips_at(const view_mapping& mapping, double scale,
                                                int sprite, int frame, double x, double y,
                                                double xscale, double yscale,
                                                const SDL_Rect& visible, SDL_Point& top_left);

    // Art a frame is about to draw that is not rasterised at its size yet goes to the workers
    // first, in a window: the pictures of a screen coming up are then made side by side, while
    // the frame draws, not one after another in it. A picture a worker has finished becomes a
    // texture here, up to `adopt_pixels_per_frame` in a frame. True when the draw would wait
    // for this picture: a worker has not finished it, or this frame has made textures enough
    // (art with a stand-in of its own never waits).
    bool ask_before_drawing(SDL_Renderer* renderer, const view_mapping& mapping, double scale,
                            int sprite, int frame, double x, double y, double xscale, double yscale,
                            const SDL_Rect& visible);

    // The frames of these sprites, at `scale`, are made on the workers when nothing else waits
    // for them (a window only), and taken when first drawn; those of the list before that are
    // not on this one and not yet drawn are let go.
    void prepare(const std::vector<int>& sprites, double scale);

    // Before the art is loaded: this frame of the sprite that will be number `sprite`, made on
    // the workers at `scale`, for the first frame that draws it to take.
    void make_early(int sprite, const sprite_def& d, int frame, double scale,
                    std::string sprite_dir);

    // The stream frames after one just drawn are asked of the workers once it is on show (or
    // when the next frame is drawn): they would share a core with the frame being drawn.
    void ask_after_drawing();

    // Whether a stream frame still being made is waited for (as it is unless told otherwise)
    // or left out until it is ready, the picture's place showing what lies under it.
    void wait_for_stream_frames(bool wait) { wait_for_streams_ = wait; }

    // A drawing pass begins: no stand-in drawn yet.
    void begin_pass() { stood_in_ = false; }
    // A stand-in was drawn in this pass for art still being made.
    bool stood_in() const { return stood_in_; }
    // What this part of the frame can reach on the display: the view, or the whole display.
    void set_visible(const SDL_Rect& area) { visible_ = area; }

    // How much art that no frame has drawn for a while may stay rasterised (for the screens a
    // tap away), in bytes; the least recently drawn goes first beyond it.
    void set_idle_budget(std::size_t bytes) { idle_budget_ = bytes; }
    // Bytes of textures held by sprites no frame has drawn for a while.
    std::size_t idle_bytes() const;

    // Forgets every texture (they are rasterised again on their next draw).
    void drop_textures();
    int live_textures(int sprite) const;
    // A window plays the animations in real time and makes their frames ahead; a headless run
    // draws only for a screenshot, where that would be wasted.
    void make_frames_ahead(bool on) { ahead_ = on; }
    // A software renderer copies a picture's solid parts fastest from a texture in the
    // display's own pixel format; 0 when there is no such need.
    void copy_solid_parts_as(Uint32 display_format) { solid_format_ = display_format; }
    // A software renderer multiplies colours pixel by pixel, dividing each channel, in every
    // frame: art under a darkening is drawn from a shaded copy of its own instead, made once
    // for each shade and copied as fast as the art itself.
    void shade_by_copies(bool on) { shade_copies_ = on; }
    // A renderer that draws every picture whole on a graphics card (a web page's) takes
    // pictures in the rasteriser's own byte order as they come: nothing is reordered, and no
    // strips are worked out, which only a software renderer draws by.
    void paint_as_rasterised(bool on) { as_painted_ = on; }
    // Frames of a sprite held shaded now.
    int shaded_textures(int sprite) const;
    // Frames of stream sprites being made or waiting ahead of their turn.
    std::size_t frames_ahead() const { return prefetch_.held(); }
    bool workers_idle() const { return prefetch_.idle(); }

    // Stream frames made ahead of the one on show.
    static constexpr int lookahead = 3;
    // Pixels of finished pictures made textures in one frame before drawing it, when the frame
    // may wait: a new screen's pictures become textures over the frames the window holds the
    // picture on show, not all in the frame that first shows them.
    static constexpr long long adopt_pixels_per_frame = 3'000'000;
    // Frames a shaded copy outlives the last frame that drew its art darkened.
    static constexpr int keep_shaded_frames = 4;
    // Frames after which art no frame draws counts as belonging to a screen left behind.
    static constexpr int idle_after_frames = 30;

private:
    struct sprite_frame {
        texture_ptr texture;
        int w = 0;  // the pixel size asked for: the sprite's size at the display scale
        int h = 0;
        int texture_w = 0;  // what the rasteriser made, which can be a pixel more or less
        int texture_h = 0;
        double pixels_per_unit = 1;
        bool opaque = false;  // every pixel covers: drawn at full alpha it needs no blending
        std::vector<coverage_span> spans;  // where the picture has paint
        texture_ptr solid;  // the picture in the display's own format, for its solid spans
        bool failed = false;
        // The picture and its solid copy with their colours times `shade` / 255: the spans'
        // pixels, or every pixel where it is drawn stretched.
        struct shaded_copy {
            texture_ptr picture;
            texture_ptr solid;
            Uint8 shade = 255;
            bool whole = false;
        } shaded;
    };
    struct sprite_slot {
        sprite_def def;
        std::vector<sprite_frame> frames;
        long long last_drawn = -1;   // the game frame that last drew it
        long long last_shaded = -1;  // ... under a darkening
    };

    struct placement {
        double left = 0, top = 0, right = 0, bottom = 0;
        int flip = SDL_FLIP_NONE;
        bool by_spans = false;  // drawn pixel for pixel, strip by strip
    };
    static SDL_FRect box_of(const view_mapping& mapping, const sprite_def& d, double scale,
                            double x, double y, double xs, double ys);
    static placement place(const view_mapping& mapping, const sprite_def& d,
                           const sprite_frame& slot, double x, double y, double xs, double ys);
    bool valid(int sprite);
    std::string path(const sprite_def& d, int frame) const;
    // The frame's SVG rasterised at w by h pixels; safe on any thread. `as_painted`: left in
    // the rasteriser's byte order and without strips (see paint_as_rasterised).
    static raster_result make_surface(const sprite_def& d, const std::string& file, int frame,
                                      int w, int h, bool as_painted = false);
    // The frame rasterised at w by h and made a texture; `made_ahead` is the rasterisation when
    // a worker has done it.
    void rasterise(SDL_Renderer* renderer, sprite_slot& s, int sprite, int frame, int w, int h,
                   std::optional<raster_result> made_ahead = std::nullopt);
    bool made_ahead(SDL_Renderer* renderer, sprite_slot& s, int sprite, int frame, int w, int h);
    // The frame at w by h asked of the workers: `first` ahead of the rest, `later` behind all.
    void ask_workers(const sprite_slot& s, int sprite, int frame, int w, int h, bool first,
                     bool later = false);
    // Rasterised at w by h already.
    static bool ready_at(const sprite_frame& f, int w, int h) {
        return f.texture && f.w == w && f.h == h;
    }
    void draw_stand_in(SDL_Renderer* renderer, const sprite_def& d, const SDL_FRect& box,
                       Uint8 alpha, Uint8 shade);
    void ask_ahead(int sprite, int frame, int w, int h);
    static void report(sprite_frame& f, const std::string& source, const char* why);
    static std::size_t held_bytes(const sprite_slot& s);
    void keep_within_budget();
    bool idle(const sprite_slot& s) const;
    // The frame's shaded copy at `shade`, made or brought up to date; false when it cannot be.
    bool shade(SDL_Renderer* renderer, sprite_frame& f, Uint8 shade, bool whole);

    std::vector<sprite_slot> sprites_;
    std::vector<int> prepared_;
    struct ahead_ask {
        int sprite, frame, w, h;
    };
    std::optional<ahead_ask> ask_after_drawing_;
    std::string dir_;
    std::set<int> reported_;
    long long frame_ = 0;
    long long adopted_pixels_ = 0;
    bool ahead_ = false;
    Uint32 solid_format_ = 0;
    bool shade_copies_ = false;
    bool as_painted_ = false;
    bool stood_in_ = false;
    bool wait_for_streams_ = true;
    std::size_t idle_budget_ = std::numeric_limits<std::size_t>::max();  // until the display says
    SDL_Rect visible_{0, 0, 1 << 20, 1 << 20};
    frame_prefetch prefetch_;  // last: its workers stop before the rest goes
};

}  // namespace blokkelo::sdl_detail
