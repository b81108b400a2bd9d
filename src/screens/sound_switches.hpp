// A parent's two sound switches on the gate's language card: the music and the sound effects.
#pragma once

#include "ui/par_button.hpp"

namespace blokkelo {

// A round picture button that shows its switch: bright when on, grey and struck through when
// off. A tap turns it over at once and stores it in the settings file. Only an adult who has
// answered the gate's question sees them, beside the language choice.
class sound_switch : public par_button {
public:
    void handle_button_click() override;
    void draw() override;
    void write_fields(nlohmann::json& fields) const override;

    // Whether the switch is on now: the game's global, never a copy of it.
    virtual bool on() const = 0;

protected:
    // Turns the switch over in the game and in the file.
    virtual void set(bool on) = 0;
};

// The music: off holds the one music track where it is, on lets it go on from there.
class but_muziek : public sound_switch {
    BLOKKELO_KIND(but_muziek)
public:
    but_muziek();
    bool on() const override;

protected:
    void set(bool on) override;
};

// The sound effects of taps, rows and solved puzzles.
class but_effecten : public sound_switch {
    BLOKKELO_KIND(but_effecten)
public:
    but_effecten();
    bool on() const override;

protected:
    void set(bool on) override;
};

// Where the switches stand, from the gate's centre: side by side in the free band between the
// card's line of text and the row of flags.
inline constexpr double switch_offset_x = 110;
inline constexpr double switch_offset_y = -40;

// The two switches for a gate whose centre is (x, y), music on the left; drawn over the card.
void create_sound_switches(world& w, double x, double y, int depth);

}  // namespace blokkelo
