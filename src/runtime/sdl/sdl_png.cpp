// Screenshots written as PNG files: encoded in memory, then put in place whole.
#include "runtime/sdl/sdl_png.hpp"

#include <string_view>
#include <vector>

#include "runtime/safe_file.hpp"
#include "runtime/sdl/sdl_libraries.hpp"

namespace blokkelo::sdl_detail {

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

}  // namespace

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
    const sdl_image_calls* image = sdl_image();
    if (image == nullptr || image->save_png(surface, &rw, 0) != 0 || sink.bytes.empty())
        return false;
    return write_file(path, sink.bytes);
}

}  // namespace blokkelo::sdl_detail
