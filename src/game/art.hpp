// The game's sprites and fonts by name: the one table that art files and hit boxes follow.
#pragma once

#include "runtime/assets.hpp"

namespace blokkelo {

// Every sprite in one row, in the order of its number: its name (the enum value and the name
// string both come from it), how its frames are made, its size in design units, its frame
// count and, for art drawn in code, the function that writes a frame's SVG. Each is drawn
// centred on its position. How the frames are made:
//   file       drawn by hand, assets/sprites/<name>_<frame>.svg
//   generated  written by the game, each frame rasterised once and kept
//   streamed   written by the game and shown frame by frame once, so only the frame on
//              screen is kept
//   catalogue  the tiles: size, frames and pictures come from the puzzle catalogue when the
//              game is installed (src/app/install.cpp), so this layer needs no catalogue
// The overlay is two sprites: its card, rasterised once, and the strip its lesson moves in, so
// each of the lesson's 17 pictures is small and quick to make. The size and generator columns
// are read only where the table is built (art.cpp).
#define BLOKKELO_SPRITES(X)                                                                \
    /* board cell: frame 0 blank, 1 coloured */                                            \
    X(spr_vierkant, file, 104, 104, 2, none)                                               \
    /* the tutorial's large cell, same frames */                                           \
    X(spr_vierkant_groot, file, 140, 140, 2, none)                                         \
    /* back arrow in a corner */                                                           \
    X(spr_but_terug, file, 128, 128, 1, none)                                              \
    /* question mark: frame 0 puzzle screen, 1 tutorial screen */                          \
    X(spr_but_help, file, 128, 128, 2, none)                                               \
    /* the picture behind the board */                                                     \
    X(spr_bg_game, file, 1840, 1060, 1, none)                                              \
    /* the success popup's card */                                                         \
    X(spr_popup, file, 1040, 820, 1, none)                                                 \
    /* the popup's next button, labelled */                                                \
    X(spr_but_volgende, file, 410, 150, 1, none)                                           \
    /* the popup's back button */                                                          \
    X(spr_but_popupterug, file, 180, 150, 1, none)                                         \
    /* the makers' mark */                                                                 \
    X(spr_splash_trovik, streamed, splash_trovik_w, splash_trovik_h, splash_trovik_frames, \
      splash_trovik_svg)                                                                   \
    /* the title colouring itself in */                                                    \
    X(spr_splash_lumbastel, streamed, splash_lumbastel_w, splash_lumbastel_h,              \
      splash_lumbastel_frames, splash_lumbastel_svg)                                       \
    /* menu: practise one row */                                                           \
    X(spr_but1_menu, file, 500, 540, 1, none)                                              \
    /* menu: choose a puzzle */                                                            \
    X(spr_but2_menu, file, 500, 540, 1, none)                                              \
    /* menu: a surprise puzzle */                                                          \
    X(spr_but_menu3, file, 500, 540, 1, none)                                              \
    /* a cross in a corner: end the game */                                                \
    X(spr_but_close, file, 128, 128, 1, none)                                              \
    /* the current language's flag: frame = language index */                              \
    X(spr_but_taal, file, 176, 128, 5, none)                                               \
    /* a gear */                                                                           \
    X(spr_but_settings, file, 128, 128, 1, none)                                           \
    /* the card an adult answers on */                                                     \
    X(spr_parental_gate, file, 1460, 860, 1, none)                                         \
    /* the face of an answer button */                                                     \
    X(spr_antwoord_gate, file, 270, 170, 1, none)                                          \
    /* the language choice's flags: frame = language index */                              \
    X(spr_select_taal, file, 220, 150, 5, none)                                            \
    /* the gate's music switch: frame 0 on, 1 off */                                       \
    X(spr_but_muziek, file, 144, 144, 2, none)                                             \
    /* the gate's sounds switch: frame 0 on, 1 off */                                      \
    X(spr_but_effecten, file, 144, 144, 2, none)                                           \
    /* the tiles: frame i shows puzzle i + 1 */                                            \
    X(spr_but_menu2, catalogue, 0, 0, 1, none)                                             \
    /* the star on the tile of a puzzle already solved */                                  \
    X(spr_ster, file, 120, 120, 1, none)                                                   \
    /* the panel behind the tutorial's code and row */                                     \
    X(spr_bg_tut, file, 1892, 760, 1, none)                                                \
    /* the overlay's card */                                                               \
    X(spr_tut_card, generated, tut_art_w, tut_art_h, 1, tut_card_svg)                      \
    /* the picture lesson over the card: frame = img */                                    \
    X(spr_tut, generated, tut_lesson_w, tut_lesson_h, tut_art_frames, tut_lesson_svg)      \
    /* the overlay's understood button */                                                  \
    X(spr_but_begrepen, file, 440, 150, 1, none)                                           \
    /* the tick at the end of a finished row of the code */                                \
    X(spr_code_tick, generated, code_tick_size, code_tick_size, 1, code_tick_svg)            \
    /* the chip beneath a coloured count beside the board: frame 0 one digit, 1 two */       \
    X(spr_code_chip, generated, code_chip_width(line_code_em, 2), code_chip_height(line_code_em), \
      2, line_code_chip_svg)                                                                 \
    /* the same chip above the tutorial row */                                               \
    X(spr_tut_code_chip, generated, code_chip_width(tut_code_em, 2),                         \
      code_chip_height(tut_code_em), 2, tut_code_chip_svg)

// Every font in one row, in the order of its number: name, face file in assets/fonts/, em size
// in design units, and the extra room each letter gets, in em. Font 0 is the one the code
// splitter measures with. The code's two fonts space their digits apart, so that neighbouring
// counts read as separate numbers; the board's size is what lets a row of twelve single counts
// stay well inside its column.
#define BLOKKELO_FONTS(X)                                                           \
    X(fnt_line_code, "Andika-Bold.ttf", line_code_em, code_letter_spacing) /* the code beside the rows */    \
    X(fnt_titel, "Andika-Bold.ttf", 88, 0)        /* big headings */                \
    X(fnt_titel1, "Andika-Bold.ttf", 64, 0)       /* smaller headings */            \
    X(fnt_text_tut, "Andika-Bold.ttf", 50, 0)     /* running text, button labels */ \
    X(fnt_tut_code, "Andika-Bold.ttf", tut_code_em, code_letter_spacing)  /* the code above the tutorial row */

#define BLOKKELO_SPRITE_ID(name, ...) name,
enum sprite_id : int { BLOKKELO_SPRITES(BLOKKELO_SPRITE_ID) sprite_count };
#undef BLOKKELO_SPRITE_ID

#define BLOKKELO_FONT_ID(name, ...) name,
enum font_id : int { BLOKKELO_FONTS(BLOKKELO_FONT_ID) font_count };
#undef BLOKKELO_FONT_ID

// Every sprite and font; the tiles have only their name until the game is installed.
const asset_table& game_assets();

}  // namespace blokkelo
