// Finds where a rasterised picture is solid, partly covered or empty, strip by strip.
#include <algorithm>

#include "runtime/sdl/sdl_prefetch.hpp"

namespace blokkelo::sdl_detail {

namespace {

enum class cover { empty, solid, partial };

}  // namespace

std::vector<coverage_span> coverage_of(SDL_Surface* img, int band) {
    std::vector<coverage_span> spans;
    if (img == nullptr || band <= 0 || img->format->BytesPerPixel != 4) return spans;
    const Uint32 amask = img->format->Amask;
    if (amask == 0) {
        spans.push_back({{0, 0, img->w, img->h}, true});
        return spans;
    }
    if (SDL_MUSTLOCK(img) && SDL_LockSurface(img) != 0) return spans;
    const int blocks = (img->w + band - 1) / band;
    std::vector<cover> row(static_cast<std::size_t>(blocks));
    for (int y0 = 0; y0 < img->h; y0 += band) {
        const int y1 = std::min(img->h, y0 + band);
        // Each block of the strip: empty, solid, or partly covered.
        for (int b = 0; b < blocks; ++b) {
            const int x0 = b * band;
            const int x1 = std::min(img->w, x0 + band);
            bool any = false;
            bool all = true;
            for (int y = y0; y < y1 && (all || !any); ++y) {
                const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img->pixels) +
                                                                static_cast<std::ptrdiff_t>(y) * img->pitch);
                for (int x = x0; x < x1; ++x) {
                    const Uint32 a = p[x] & amask;
                    any = any || a != 0;
                    all = all && a == amask;
                }
            }
            row[static_cast<std::size_t>(b)] = !any ? cover::empty : all ? cover::solid : cover::partial;
        }
        // Neighbouring blocks alike become one span; empty ones are left out.
        for (int b = 0; b < blocks;) {
            const cover c = row[static_cast<std::size_t>(b)];
            int e = b + 1;
            while (e < blocks && row[static_cast<std::size_t>(e)] == c) ++e;
            if (c != cover::empty) {
                const int x0 = b * band;
                const int x1 = std::min(img->w, e * band);
                spans.push_back({{x0, y0, x1 - x0, y1 - y0}, c == cover::solid});
            }
            b = e;
        }
    }
    if (SDL_MUSTLOCK(img)) SDL_UnlockSurface(img);
    return spans;
}

}  // namespace blokkelo::sdl_detail
