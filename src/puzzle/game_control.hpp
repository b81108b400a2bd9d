// The controllers that run one puzzle: pick it, split its code, mark and count, open the popup.
#pragma once

#include <string>
#include <vector>

#include "puzzle/code_text.hpp"
#include "puzzle/marking.hpp"
#include "runtime/world.hpp"

namespace blokkelo {

// What differs between the board and the tutorial row.
struct control_rules {
    catalogue_kind catalogue;
    int cells;         // 108 or 12
    int solved_total;  // what totaal becomes once solved: 120 or 20
    int font;          // the font the code is drawn in
    int chip;          // the sprite of the chips beneath its coloured counts
    double x0;         // the code's first segment, from the screen's centre
    double y0;
    // The inner edges of the panel the code stands on, from the centre of the screen: the code
    // keeps well inside them.
    double panel_left;
    double panel_right;
};

// Shared behaviour of both controllers. Counts run 10 frames after creation and then every 5
// frames; the first count that finds every cell right opens the success popup and counting stops.
class code_control : public entity {
public:
    void on_create() override;
    void update() override;
    void on_timer(int timer) override;
    void draw() override;
    void write_fields(nlohmann::json& fields) const override;

    int code = 0;           // the puzzle number being played, 1..30
    std::string tekstcode;  // its code text
    code_split split;       // tekst2 and colour2
    int totaal = 0;
    // The rows whose cells all matched at this frame's marking, from 0 at the top; each has a
    // tick at the end of its line of code. Shown only; the count alone decides success.
    std::vector<int> finished_rows;

    const control_rules& rules() const { return rules_; }

protected:
    explicit code_control(control_rules rules) : rules_(rules) {}
    // The puzzle number to play, picked at creation.
    virtual int pick_puzzle() = 0;
    // Called once, right after the success popup is made.
    virtual void solved() {}

private:
    void draw_chips(const std::vector<placed_count>& counts);
    void draw_tick(int row, double end, double y0);

    control_rules rules_;
    bool marked_ = false;  // the cells have been marked once since the puzzle began
};

class game_control : public code_control {
    BLOKKELO_KIND(game_control)
public:
    game_control();

protected:
    int pick_puzzle() override;
    // A solved board puzzle earns its tile a star, chosen or picked at random alike.
    void solved() override;
};

}  // namespace blokkelo
