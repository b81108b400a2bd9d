// Faults the soak run can plant on purpose, each breaking one rule, to prove the rule is watched.
#pragma once

#include <span>
#include <string_view>

#include "runtime/world.hpp"

namespace blokkelo::soak {

struct fault_def {
    std::string_view name;  // as given to --plant
    std::string_view rule;  // the rule it must break
    std::string_view what;  // what it does, for --help
};

std::span<const fault_def> fault_table();
// The fault of that name, or nullptr.
const fault_def* find_fault(std::string_view name);

// Steers the world to the fault's screen once the menu is reached, then plants it there. It
// acts between frames, after the rules have taken their look at the world.
class planted_fault {
public:
    explicit planted_fault(const fault_def* def) : def_(def) {}
    void new_world() { stage_ = 0; }
    void before_frame(world& w);

private:
    const fault_def* def_;
    int stage_ = 0;  // 0 on the way, then the fault's own steps; done at 99
};

}  // namespace blokkelo::soak
