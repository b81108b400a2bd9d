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

// The game's palette.
namespace palette {
inline constexpr colour white{255, 255, 255};
inline constexpr colour black{0, 0, 0};
inline constexpr colour menu_green{63, 187, 101};
inline constexpr colour selection_purple{149, 79, 167};
inline constexpr colour band_purple{138, 73, 157};
inline constexpr colour board_blue{58, 197, 228};
inline constexpr colour tutorial_yellow{255, 212, 1};
}  // namespace palette

// A camera: the rectangle of a screen that a view shows, in screen units.
struct rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    friend constexpr bool operator==(const rect&, const rect&) = default;
};

}  // namespace blokkelo
