// Seeding and uniform picks for the game's random generator.
#include "runtime/random.hpp"

namespace blokkelo {

void random_source::fix_seed(std::uint64_t seed) {
    engine_.seed(seed);
    fixed_ = true;
}

void random_source::seed_from_clock() {
    if (fixed_) return;
    engine_.seed(clock_->ticks());
}

int random_source::range(int lo, int hi) {
    std::uniform_int_distribution<int> pick(lo, hi);
    return pick(engine_);
}

double random_source::unit() {
    std::uniform_real_distribution<double> pick(0.0, 1.0);
    return pick(engine_);
}

}  // namespace blokkelo
