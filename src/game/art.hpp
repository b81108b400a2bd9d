// The game's sprites and fonts by name: the one table that art files and hit boxes follow.
#pragma once

#include "runtime/assets.hpp"

namespace blokkelo {

enum sprite_id : int {
    spr_vierkant,          // board cell: frame 0 blank, 1 coloured
    spr_vierkant_groot,    // the tutorial's large cell, same frames
    spr_but_terug,         // back arrow in a corner
    spr_but_help,          // question mark: frame 0 puzzle screen, 1 tutorial screen
    spr_bg_game,           // the picture behind the board
    spr_popup,             // the success popup's card
    spr_but_volgende,      // the popup's next button (labelled by the game)
    spr_but_popupterug,    // the popup's back button
    spr_splash_trovik,     // the makers' mark, drawn in code frame by frame
    spr_splash_lumbastel,  // the game's title colouring itself in, drawn in code
    spr_but1_menu,         // menu: practise one row
    spr_but2_menu,         // menu: choose a puzzle
    spr_but_menu3,         // menu: a surprise puzzle
    spr_but_close,         // a cross in a corner: end the game
    spr_but_taal,          // the current language's flag: frame = language index
    spr_but_settings,      // a gear
    spr_parental_gate,     // the card an adult answers on
    spr_antwoord_gate,     // the face of an answer button
    spr_select_taal,       // the language choice's flags: frame = language index
    spr_but_menu2,         // the selection screen's tiles: frame i shows puzzle i + 1
    spr_bg_tut,            // the panel behind the tutorial's code and row
    spr_tut_card,          // the explanation overlay's card, drawn in code
    spr_tut,               // the overlay's picture lesson over the card: frame = img
    spr_but_begrepen,      // the overlay's understood button
    sprite_count
};

// Font 0 is the one the code splitter measures with.
enum font_id : int {
    fnt_line_code,  // the code beside the board's rows
    fnt_titel,      // big headings
    fnt_titel1,     // smaller headings
    fnt_text_tut,   // running text and button labels
    fnt_tut_code,   // the code above the tutorial row
    font_count
};

// Every sprite but those drawn from the puzzle catalogue (the tiles), which the game adds when
// it is installed (src/app/install.cpp), so this layer needs no catalogue.
const asset_table& game_assets();

}  // namespace blokkelo
