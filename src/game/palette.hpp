// The game's colours, by what they paint.
#pragma once

#include "runtime/geometry.hpp"

namespace blokkelo {

namespace palette {
inline constexpr colour white{255, 255, 255};
inline constexpr colour black{0, 0, 0};
inline constexpr colour menu_green{63, 187, 101};
inline constexpr colour selection_purple{149, 79, 167};
inline constexpr colour band_purple{138, 73, 157};
inline constexpr colour board_blue{58, 197, 228};
inline constexpr colour tutorial_yellow{255, 212, 1};
}  // namespace palette

}  // namespace blokkelo
