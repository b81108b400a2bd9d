// Rasterises the coming frames of an animation on worker threads (private to the SDL side).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "runtime/sdl/sdl_handles.hpp"

namespace blokkelo::sdl_detail {

// What a rasterisation gave: the picture, or why there is none.
// Where a rasterised picture has paint: strips of its pixels that are fully covered (copied
// as they are) or partly covered (blended), with the empty parts left out. On a software
// renderer this is most of the cost of a frame: a background that is mostly open sky, or a
// board cell whose middle is solid, blends only its edges.
struct coverage_span {
    SDL_Rect area;
    bool opaque = false;
};

struct raster_result {
    surface_ptr surface;
    std::vector<coverage_span> spans;
    std::string error;
};

// The spans of a 32-bit surface with an alpha channel, in bands of `band` rows, each band cut
// into runs of columns alike; an empty vector for a surface that cannot be read.
std::vector<coverage_span> coverage_of(SDL_Surface* surface, int band = 16);

// Draws a picture pixel for pixel with its top-left corner at (left, top), strip by strip: at
// full alpha the solid strips are copied (from `solid`, the picture in the display's own format,
// when there is one), the others blended.
void draw_spans(SDL_Renderer* renderer, SDL_Texture* picture, SDL_Texture* solid,
                std::span<const coverage_span> spans, int left, int top, Uint8 alpha);

// A splash frame costs more to rasterise than a frame lasts. While one frame is on show, the
// next few are made on worker threads, so the animation keeps its pace; only the frames asked
// for are held, a few at a time. Art made ahead (the selection tiles) is made here too, in the
// order it was asked for. Textures are still made on the drawing thread.
class frame_prefetch {
public:
    using job = std::function<raster_result()>;

    frame_prefetch() = default;
    ~frame_prefetch();
    frame_prefetch(const frame_prefetch&) = delete;
    frame_prefetch& operator=(const frame_prefetch&) = delete;

    // Queues a frame unless it is queued, being made or made already; a frame wanted `first`
    // (it is on the display now) goes ahead of those only near it.
    // `later`: made only when nothing asked for without it waits (art one tap away).
    void request(int sprite, int frame, int w, int h, job make, bool first = false,
                 bool later = false);
    // The frame's result, waiting for it while a worker is making it; nothing when it was not
    // requested or no worker has begun it (the caller then makes it itself).
    std::optional<raster_result> take(int sprite, int frame, int w, int h);
    // The frame's result if a worker has finished it, without waiting; nothing otherwise, and the
    // request stands.
    std::optional<raster_result> ready(int sprite, int frame, int w, int h);
    // A worker has finished the frame, and its result waits to be taken.
    bool finished(int sprite, int frame, int w, int h) const;
    // Lets go of a sprite's frames before `first_kept` (all of them with the default).
    void forget(int sprite, int first_kept = 1 << 30);
    // Frames held or under way, for tests.
    std::size_t held() const;
    // No frame waits for a worker or is being made.
    bool idle() const;

private:
    struct key {
        int sprite, frame, w, h;
        auto operator<=>(const key&) const = default;
    };
    struct entry {
        job make;
        bool started = false;
        bool done = false;
        bool abandoned = false;  // forgotten while being made: dropped when done
        raster_result result;
    };
    void work();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<key, entry> entries_;
    std::deque<key> queue_;
    std::deque<key> later_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace blokkelo::sdl_detail
