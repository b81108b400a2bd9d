// The screen the game is drawn for: every position and size in the game is in its units, and
// the display shows it fitted to the display's own shape.
#pragma once

namespace blokkelo {

inline constexpr double design_width = 1920;
inline constexpr double design_height = 1080;

}  // namespace blokkelo
