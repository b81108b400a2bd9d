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
    auto row = [img](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * img->pitch);
    };
    // Rows with no partly covered pixel are cut into bands of their own: the straight middle of
    // a card never shares a band with the rounded corners above or below it, which would leave
    // a strip of its edge to be blended with them, in one copy more.
    std::vector<bool> crisp(static_cast<std::size_t>(img->h), true);
    for (int y = 0; y < img->h; ++y) {
        const Uint32* p = row(y);
        for (int x = 0; x < img->w; ++x)
            if ((p[x] & amask) != 0 && (p[x] & amask) != amask) {
                crisp[static_cast<std::size_t>(y)] = false;
                break;
            }
    }
    std::vector<cover> column(static_cast<std::size_t>(img->w));
    // The spans reaching down to the band being cut, in order of x: one alike just below such a
    // span lengthens it, so that a card becomes a solid middle and partly covered edges, a few
    // copies instead of a few in every band.
    std::vector<std::size_t> above, reaching;
    for (int y0 = 0, y1 = 0; y0 < img->h; y0 = y1) {
        y1 = y0 + 1;
        while (y1 < img->h && y1 - y0 < band &&
               crisp[static_cast<std::size_t>(y1)] == crisp[static_cast<std::size_t>(y0)])
            ++y1;
        // Each column of the strip: empty, solid, or partly covered.
        std::fill(column.begin(), column.end(), cover::empty);
        std::vector<bool> all(static_cast<std::size_t>(img->w), true);
        for (int y = y0; y < y1; ++y) {
            const Uint32* p = row(y);
            for (int x = 0; x < img->w; ++x) {
                const Uint32 a = p[x] & amask;
                if (a != 0) column[static_cast<std::size_t>(x)] = cover::partial;
                if (a != amask) all[static_cast<std::size_t>(x)] = false;
            }
        }
        for (int x = 0; x < img->w; ++x)
            if (all[static_cast<std::size_t>(x)])
                column[static_cast<std::size_t>(x)] = cover::solid;
        // A solid run too short to be worth a copy of its own is blended with its neighbours.
        for (int x = 0; x < img->w;) {
            int e = x + 1;
            while (e < img->w &&
                   column[static_cast<std::size_t>(e)] == column[static_cast<std::size_t>(x)])
                ++e;
            if (column[static_cast<std::size_t>(x)] == cover::solid && e - x < band)
                for (int k = x; k < e; ++k) column[static_cast<std::size_t>(k)] = cover::partial;
            x = e;
        }
        // Neighbouring columns alike become one span; empty ones are left out.
        reaching.clear();
        std::size_t k = 0;
        for (int x = 0; x < img->w;) {
            const cover c = column[static_cast<std::size_t>(x)];
            int e = x + 1;
            while (e < img->w && column[static_cast<std::size_t>(e)] == c) ++e;
            if (c != cover::empty) {
                const bool solid = c == cover::solid;
                while (k < above.size() && spans[above[k]].area.x < x) ++k;
                coverage_span* up = k < above.size() ? &spans[above[k]] : nullptr;
                if (up != nullptr && up->area.x == x && up->area.w == e - x &&
                    up->opaque == solid) {
                    up->area.h += y1 - y0;
                    reaching.push_back(above[k]);
                } else {
                    reaching.push_back(spans.size());
                    spans.push_back({{x, y0, e - x, y1 - y0}, solid});
                }
            }
            x = e;
        }
        above.swap(reaching);
    }
    if (SDL_MUSTLOCK(img)) SDL_UnlockSurface(img);
    return spans;
}

void draw_spans(SDL_Renderer* renderer, SDL_Texture* picture, SDL_Texture* solid,
                std::span<const coverage_span> spans, int left, int top, Uint8 alpha) {
    for (const coverage_span& span : spans) {
        const SDL_Rect to{left + span.area.x, top + span.area.y, span.area.w, span.area.h};
        const bool copy = span.opaque && alpha == 255;
        if (copy && solid != nullptr) {
            SDL_RenderCopy(renderer, solid, &span.area, &to);
            continue;
        }
        SDL_SetTextureBlendMode(picture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, picture, &span.area, &to);
    }
}

}  // namespace blokkelo::sdl_detail
