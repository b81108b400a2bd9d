// The rules the soak run checks after every frame, and the places of the game it tells apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/world.hpp"

namespace blokkelo::soak {

// Where the child is: a screen, or a screen with the gate, the popup or the overlay over it.
enum class place {
    start,
    makers_mark,
    title,
    menu,
    gate_question,
    gate_languages,
    selection,
    board,
    board_popup,
    board_explanation,
    tutorial,
    tutorial_popup,
    tutorial_explanation,
    other,  // a screen the table does not know: never expected
};
inline constexpr std::size_t place_count = static_cast<std::size_t>(place::other) + 1;

place place_of(const world& w);
std::string_view place_name(place p);

// The board holds the most: builder, painter, back and help buttons, 108 cells, controller and
// screenshot key (114), with the advertising controller and banner (2), the popup and its two
// buttons (3) and the overlay with its button (2) over it: 121. A quarter more is allowed
// before the count is called unbounded.
inline constexpr std::size_t entity_bound = 150;

struct broken_rule {
    std::string rule;    // a short name, as a test matches it
    std::string detail;  // what was seen
};

// One frame's verdict: a broken rule, or whether the world ended as the close button asks.
struct verdict {
    std::optional<broken_rule> broken;
    bool ended_by_close = false;
};

class rules {
public:
    // A new world: nothing carried over but the largest entity count.
    void new_world();
    // What the rules compare against after the frame.
    void before_frame(const world& w);
    verdict after_frame(world& w);

    std::size_t max_entities() const { return max_entities_; }

private:
    bool menu_reached_ = false;
    bool covered_before_ = false;  // a popup or an overlay existed as the frame began
    std::vector<std::pair<std::uint64_t, int>> cells_before_;  // serial and set, in creation order
    std::size_t max_entities_ = 0;
};

// One line about the world for a report: its screen and its entities, kind by kind.
std::string describe(const world& w);

}  // namespace blokkelo::soak
