// Small value types shared by the runtime and the game: colours and rectangles in screen units.
#pragma once

#include <cstdint>

namespace blokkelo {

struct colour {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    friend constexpr bool operator==(colour, colour) = default;
};

// A camera: the rectangle of a screen that a view shows, in screen units.
struct rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    friend constexpr bool operator==(const rect&, const rect&) = default;
};

}  // namespace blokkelo
