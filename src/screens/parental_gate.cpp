// The gate's questions, its answer and language buttons, and what it tells what lies under it.
#include "screens/parental_gate.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/art.hpp"
#include "game/globals.hpp"
#include "game/palette.hpp"
#include "game/sound_effects.hpp"
#include "screens/settings.hpp"
#include "screens/sound_switches.hpp"

namespace blokkelo {

namespace {

// Answer buttons by number, from the gate's centre.
constexpr std::array<double, 4> answer_offsets{-470, -158, 158, 470};
// Language buttons by creation, left to right: Dutch, English, French, Spanish, German.
constexpr std::array<double, 5> language_offsets{-540, -270, 0, 270, 540};
// Shared by the answer buttons and the flags, so both rows stand at the same height on the card.
constexpr double button_row = 180;  // below the gate's centre

// The first live entity, in creation order, that lies under the gate.
under_gate* beneath(const world& w) {
    // Only the first match is told, even if several entities lie under the gate. With none the
    // result is null, which both callers test.
    for (const auto& e : w.entities())
        if (e->alive())
            if (auto* covered = dynamic_cast<under_gate*>(e.get())) return covered;
    return nullptr;
}

}  // namespace

// The question is fixed here, but no answer button exists yet: those come with timer 1, which
// `update` leaves to `pop_in::step` to set.
void parental_gate::on_create() {
    new_question();
    if (under_gate* covered = beneath(game())) covered->gate_opened();
}

void parental_gate::on_destroy() {
    // The covered entity is looked up again instead of being kept from `on_create`, so one that
    // has gone in the meantime is not called.
    if (under_gate* covered = beneath(game())) covered->gate_closed();
    // The sound switches belong to the language card and close with it.
    game().destroy_all<but_muziek>();
    game().destroy_all<but_effecten>();
}

void parental_gate::new_question() {
    // The smallest factor is 3, so `getal2 - 1` is at least 2 and no offered value is zero or
    // negative. The two draws are independent and may be equal.
    static const std::vector<int> factors{3, 4, 5, 6, 7, 8, 9};
    getal1 = game().rng().choose(factors);
    getal2 = game().rng().choose(factors);
    // For 6 x 7 the four values are 42, 48, 35 and 49. Each wrong value lies one whole factor away
    // from the product, so none can equal it. Equal factors make two wrong values coincide: 5 x 5
    // gives 25, 30, 20 and 30.
    antwoord = getal1 * getal2;
    antwoord1 = getal1 * (getal2 + 1);
    antwoord2 = getal1 * (getal2 - 1);
    antwoord3 = (getal1 + 1) * getal2;
}

void parental_gate::update() {
    pop_in::step([this] { set_timer(1, 1); });
}

void parental_gate::on_timer(int timer) {
    world& w = game();
    if (timer == 1) {
        w.log().write("Start alarm1 game1: ", antwoord);
        // The right answer is first in the list, so without the shuffle it would be on the
        // leftmost button every time.
        std::vector<int> values{antwoord, antwoord1, antwoord2, antwoord3};
        w.rng().shuffle(values);
        const double cx = w.screen_width() / 2;
        const double cy = w.screen_height() / 2;
        for (int i = 0; i < 4; ++i) {
            // This place holds only until the button's first draw, which moves it to its offset
            // from the gate. The value is filled in after creation because the button's
            // `on_create` sets `idd` to 0.
            auto& b = w.create<antwoord_gate>(cx - 495 + 330 * i, cy + button_row, -2500);
            b.idd = values[static_cast<std::size_t>(i)];
            w.log().write("Antwoord:", b.idd);
        }
    } else if (timer == 2) {
        // The old buttons go before the numbers change, so no button showing a value of the old
        // question can be checked against the new `antwoord`. Timer 1 then brings four new ones, 5
        // frames later.
        w.destroy_all<antwoord_gate>();
        new_question();
        set_timer(1, 5);
    }
}

void parental_gate::answered() {
    world& w = game();
    w.log().write("Goed");
    // From here `draw` shows the language text instead of the question. Nothing sets it back to 0,
    // so a gate that has been answered stays on the language choice until it is destroyed.
    tekst = 1;
    // A wrong tap just before may have left the replacement of the question pending; it must
    // not run under the language choice.
    clear_timer(1);
    clear_timer(2);
    w.destroy_all<antwoord_gate>();
    // The order of creation matters: each flag takes its `idd` from its ordinal, so the leftmost
    // becomes 1 and stores language 0.
    for (double d : language_offsets) w.create<select_taal>(x + d, y + button_row, -2500);
    create_sound_switches(w, x, y, -2500);
}

void parental_gate::draw() {
    world& w = game();
    // The dimming and the text offsets grow with `escale`, so the whole card opens as one. At half
    // size the title stands 175 above the centre instead of 350.
    w.dim_display(palette::black, 0.6 * escale);
    w.draw_sprite(spr_parental_gate, 0, x, y, escale, escale);
    // The gate speaks English in every language: it is read by the adult.
    const colour ink = palette::black;
    w.draw_text(fnt_titel, "Parental-Gate", x, y - 350 * escale, ink, escale);
    if (tekst == 0) {
        w.draw_text(fnt_text_tut, "What's the right answer?", x, y - 200 * escale, ink, escale);
        const std::string question = std::to_string(getal1) + " x " + std::to_string(getal2) + " =";
        w.draw_text(fnt_titel, question, x, y - 80 * escale, ink, escale);
    } else {
        w.draw_text(fnt_text_tut, "Choose your language.", x, y - 200 * escale, ink, escale);
    }
}

void parental_gate::write_fields(nlohmann::json& f) const {
    f["getal1"] = getal1;
    f["getal2"] = getal2;
    f["antwoord"] = antwoord;
    f["antwoord1"] = antwoord1;
    f["antwoord2"] = antwoord2;
    f["antwoord3"] = antwoord3;
    f["tekst"] = tekst;
    pop_in::write_fields(f);
}

antwoord_gate::antwoord_gate() { sprite_index = spr_antwoord_gate; }

void antwoord_gate::on_create() {
    par_button::on_create();
    idd = 0;
    // Taken once, at creation. `draw` uses it to find the button's place in the row, whatever
    // value the shuffle gave it.
    number = static_cast<int>(game().ordinal(*this));
    game().log().write("Nummer: ", number);
}

void antwoord_gate::handle_button_click() {
    parental_gate* gate = game().first<parental_gate>();
    if (gate == nullptr) return;
    play_effect(game(), sound::snd_knop);
    // The value is compared, not the button's number, so the order of the shuffle plays no part.
    // After a wrong tap the buttons stay for 5 more frames; a right tap within that time still
    // counts, as `answered` clears the pending timer.
    if (idd == gate->antwoord)
        gate->answered();
    else
        gate->set_timer(2, 5);
}

void antwoord_gate::draw() {
    world& w = game();
    if (const parental_gate* gate = w.first<parental_gate>()) {
        // Number 1 maps to index 0. A number outside 1 to 4 keeps its own x rather than reading
        // past the array.
        if (number >= 1 && number <= static_cast<int>(answer_offsets.size()))
            x = gate->x + answer_offsets[static_cast<std::size_t>(number - 1)];
        y = gate->y + button_row;
    }
    draw_self();
    w.draw_text(fnt_titel1, std::to_string(idd), x, y, palette::white, escale);
}

void antwoord_gate::write_fields(nlohmann::json& f) const {
    par_button::write_fields(f);
    f["idd"] = idd;
    f["number"] = number;
}

select_taal::select_taal() { sprite_index = spr_select_taal; }

void select_taal::on_create() {
    par_button::on_create();
    idd = static_cast<int>(game().ordinal(*this));
    game().log().write("Taal: ", idd);
}

void select_taal::handle_button_click() {
    world& w = game();
    play_effect(w, sound::snd_knop);
    // The choice takes effect in memory first, then goes to the file, so it holds for this run
    // even when the file cannot be written.
    globals(w).taal = idd - 1;
    write_language(w, idd - 1);
    // This button is among those destroyed, so only `w` is used from here on. Destroying the gate
    // runs its `on_destroy`, which releases what lies under it and removes the sound switches.
    w.destroy_all<select_taal>();
    if (parental_gate* gate = w.first<parental_gate>()) w.destroy(*gate);
}

void select_taal::draw() {
    image_index = idd - 1;
    draw_self();
}

void select_taal::write_fields(nlohmann::json& f) const {
    par_button::write_fields(f);
    f["idd"] = idd;
}

}  // namespace blokkelo
