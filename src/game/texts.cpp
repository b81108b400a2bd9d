// The text table: nine keys by five languages, looked up at every draw.
#include "game/texts.hpp"

#include <array>

#include "game/globals.hpp"
#include "game/palette.hpp"

namespace blokkelo {

namespace {

using row = std::array<std::string_view, language_count>;

// Indexed by text_key, then by language.
constexpr std::array<row, 9> table{{
    // txt_title: the game's name as each language would say it
    {"Blokjes Kleuren", "Colour the Blocks", "Colorie les Cases", "Colorea los Bloques",
     "Kästchen Malen"},
    // txt_choose_puzzle
    {"Welke puzzel wil je maken?", "Which puzzle do you want to do?", "Quel puzzle veux tu faire?",
     "Qué rompecabezas quieres hacer?", "Welches Rätsel wollen Sie lösen?"},
    // txt_solve_code
    {"Los de code op", "Solve the code", "Trouvez le code", "Resuelve el código",
     "Lösen Sie den Code"},
    // txt_explanation
    {"Uitleg", "Explanation", "Explications", "Explicación", "Erläuterung"},
    // txt_intro
    {"In dit spel moet je de code oplossen.", "In this game you have to solve the code.",
     "Dans ce jeu, vous devez déchiffrer le code.", "En este juego tienes que resolver el código.",
     "In diesem Spiel müssen Sie den Code lösen."},
    // txt_code_help: three lines each; the spaces beside the breaks belong to the text
    {"Dit is de code. De cijfers staan voor \n het aantal blokjes wat je moet \n kleuren.",
     "This is the code. The numbers will \n tell you the number of squares \n to color.",
     "Voici le code. Les nombres vous \ndisent quelles cases vous devez \ncolorier.",
     "Este es el código. Los números \n representan la cantidad de bloques \n que debes colorear.",
     "Dies ist der Code. Die Zahlen geben \n Ihnen die Anzahl der zu färbenden \n Quadrate an."},
    // txt_understood
    {"Begrepen", "Understood", "Compris", "Entendido", "Verstanden"},
    // txt_well_done
    {"Goed gedaan!", "Well done!", "Bien joué!", "Bien hecho!", "Gut gemacht!"},
    // txt_next
    {"Volgende", "Next", "Suivant", "El proximo", "Nächster"},
}};

}  // namespace

std::optional<std::string_view> lookup_text(text_key key, int language) {
    if (language < 0 || language >= language_count) return std::nullopt;
    return table[static_cast<std::size_t>(key)][static_cast<std::size_t>(language)];
}

void draw_localised(world& w, text_key key, int font, double x, double y, double scale) {
    if (auto text = lookup_text(key, globals(w).taal))
        w.draw_text(font, *text, x, y, palette::white, scale);
}

void draw_heading(world& w, text_key key, int font, double x, double y, colour shadow,
                  double scale) {
    auto text = lookup_text(key, globals(w).taal);
    if (!text) return;
    w.draw_text(font, *text, x + heading_shadow_dx * scale, y + heading_shadow_dy * scale, shadow,
                scale);
    w.draw_text(font, *text, x, y, palette::white, scale);
}

}  // namespace blokkelo
