// How far apart two colours stand in brightness: the relative luminance and contrast ratio of
// the web's accessibility guidelines, 1:1 for equal colours up to 21:1 for black on white.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/geometry.hpp"

namespace blokkelo::test_support {

inline double channel_light(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double luminance(colour c) {
    return 0.2126 * channel_light(c.r) + 0.7152 * channel_light(c.g) + 0.0722 * channel_light(c.b);
}

inline double contrast(colour a, colour b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace blokkelo::test_support
