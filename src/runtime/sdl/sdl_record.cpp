// Frames kept as draw calls, drawn when they change (in a window) or for a screenshot; PNGs.
#include <SDL_image.h>

#include <string_view>
#include <utility>
#include <vector>

#include "runtime/safe_file.hpp"
#include "runtime/sdl/sdl_state.hpp"

namespace blokkelo {

namespace {

// An SDL stream that gathers what is written into memory, so that a PNG reaches its file in
// one write whose every error is seen.
struct memory_sink {
    std::vector<unsigned char> bytes;
};

size_t sink_write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<memory_sink*>(rw->hidden.unknown.data1);
    const auto* p = static_cast<const unsigned char*>(data);
    sink->bytes.insert(sink->bytes.end(), p, p + size * count);
    return count;
}

Sint64 sink_size(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<memory_sink*>(rw->hidden.unknown.data1)->bytes.size());
}

Sint64 sink_seek(SDL_RWops* rw, Sint64, int) { return sink_size(rw); }

size_t sink_read(SDL_RWops*, void*, size_t, size_t) { return 0; }

int sink_close(SDL_RWops*) { return 0; }

// A screenshot is written whole through a fresh temporary file, so that a picture is never left
// half written; only a regular file is ever replaced: a folder, a pipe, a device or a link at
// the path is refused (a link, too, when it leads to a regular file: the game follows no link it
// did not make).
bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    return replace_file(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool save_surface_png(SDL_Surface* surface, const std::string& path) {
    if (surface == nullptr || path.find('\0') != std::string::npos) return false;
    memory_sink sink;
    SDL_RWops rw{};
    rw.size = sink_size;
    rw.seek = sink_seek;
    rw.read = sink_read;
    rw.write = sink_write;
    rw.close = sink_close;
    rw.type = SDL_RWOPS_UNKNOWN;
    rw.hidden.unknown.data1 = &sink;
    if (IMG_SavePNG_RW(surface, &rw, 0) != 0 || sink.bytes.empty()) return false;
    return write_file(path, sink.bytes);
}

// A screen that starts by filling its view in its own backdrop colour paints what the clear
// before it has just painted: those fills are left out, which spares a whole screen of pixels.
std::size_t first_visible_call(const draw_record& r, colour backdrop) {
    const auto& calls = r.calls();
    std::size_t i = 0;
    while (i < calls.size() && calls[i].what == draw_call::type::rect && calls[i].alpha >= 1 &&
           calls[i].c == backdrop)
        ++i;
    return i;
}

}  // namespace

// Text is measured at this frame's scale, so the mapping is taken even though nothing is drawn.
void sdl_state::begin_recording(const view_mapping& m, colour b) {
    mapping = m;
    have_mapping = true;
    backdrop = b;
    recording.clear();
}

void sdl_state::end_recording(backend& b) {
    presented_last_frame = false;
    if (window) {
        int w = 0;
        int h = 0;
        output_size(w, h);
        const bool same = have_last_frame && !window_dirty && w == last_output_w &&
                          h == last_output_h && mapping == last_mapping &&
                          backdrop == last_backdrop && recording == last_frame;
        if (!same) {
            draw_kept(b, recording, mapping, backdrop);
            SDL_RenderPresent(renderer);
            window_dirty = false;
            presented_last_frame = true;
            ++presented;
            last_output_w = w;
            last_output_h = h;
        }
    }
    last_frame.swap(recording);
    last_mapping = mapping;
    last_backdrop = backdrop;
    have_last_frame = true;
}

// The kept calls go to the display through `b`'s own draw calls; the mapping of the frame
// being built is left as it was, so a screenshot between frames changes nothing.
void sdl_state::draw_kept(backend& b, const draw_record& r, const view_mapping& m, colour bd) {
    const view_mapping current = mapping;
    begin_drawing(m, bd);
    replaying = true;
    r.replay(b, first_visible_call(r, bd));
    replaying = false;
    end_drawing();
    mapping = current;
}

void sdl_state::replay_last_frame(backend& b) {
    if (have_last_frame) draw_kept(b, last_frame, last_mapping, last_backdrop);
}

bool sdl_state::save_png(backend& b, const std::string& path) {
    if (!have_last_frame) return false;
    replay_last_frame(b);
    if (!window) return save_surface_png(surface.get(), path);
    // The picture is read back from the window's back buffer, which is drawn but not shown.
    int w = 0;
    int h = 0;
    output_size(w, h);
    if (w <= 0 || h <= 0) return false;
    sdl_detail::surface_ptr shot(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    const bool read = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888,
                                                   shot->pixels, shot->pitch) == 0;
    // Whatever the back buffer holds now, the next frame is drawn in full.
    window_dirty = true;
    return read && save_surface_png(shot.get(), path);
}

}  // namespace blokkelo
