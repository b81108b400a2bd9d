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

// Colours that several pictures drawn in code share.
// The bright toy colours of the makers' blocks and the title's letters.
inline constexpr colour toy_orange{255, 146, 43};
inline constexpr colour toy_pink{255, 107, 157};
// The soft edge of a blank square, and the tray a row or a board of squares sits in.
inline constexpr colour cell_rim{169, 207, 226};
inline constexpr colour tray_blue{37, 144, 192};

// The one colour that means "colour this square", wherever a coloured square is shown: its
// bright face, the deeper tone at its foot and its dark rim (the coloured cell's sprite).
inline constexpr colour coloured_face{255, 122, 89};
inline constexpr colour coloured_deep{246, 90, 60};
inline constexpr colour coloured_rim{201, 56, 31};
// The chip beneath a coloured count of the code: a small coloured square, edged in the
// square's coral, whose face is dark enough that a yellow or a green count on it stands out at
// least 3:1.
inline constexpr colour chip_face{150, 40, 28};
inline constexpr colour chip_edge = coloured_deep;

// The soft shadows beneath the white headings: each a deeper tone of the ground it lies on,
// dark enough that the white letters stand out from it at least 3:1.
inline constexpr colour heading_shadow_green{28, 112, 56};   // the menu's title
inline constexpr colour heading_shadow_purple{86, 38, 102};  // the selection's heading
inline constexpr colour heading_shadow_amber{168, 98, 0};    // the tutorial's heading
inline constexpr colour heading_shadow_plum{74, 31, 94};     // the popup's heading
}  // namespace palette

}  // namespace blokkelo
