// Whether the explanation overlay is open, for the kinds outside the puzzle folder that must not
// react under it: the overlay is a puzzle kind, so the puzzle side answers through the world.
#pragma once

#include <functional>

#include "runtime/world.hpp"

namespace blokkelo {

// The question as the game installs it (install_game: "does a `tut` exist").
struct explanation_query {
    std::function<bool(const world&)> open;
};

// True while the explanation overlay is open. A world the game was not installed into has no
// overlay to open.
inline bool explanation_open(const world& w) {
    const explanation_query& q = w.attachment<explanation_query>();
    return q.open && q.open(w);
}

}  // namespace blokkelo
