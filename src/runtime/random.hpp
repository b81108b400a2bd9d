// The game's random generator: reseeded from the clock on request unless a run fixed the seed.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "runtime/services.hpp"

namespace blokkelo {

class random_source {
public:
    explicit random_source(std::uint64_t seed = 1) : engine_(seed) {}

    // The clock whose ticks seed_from_clock takes: the machine's unless told otherwise. The
    // world hands on the clock it is given.
    void use_clock(const clock_source& clock) { clock_ = &clock; }
    // Fixes the seed for the whole run: later clock reseeds keep the sequence going instead.
    void fix_seed(std::uint64_t seed);
    void seed_from_clock();

    // A whole number from lo to hi inclusive, every value equally likely.
    int range(int lo, int hi);
    // A real number in [0, 1).
    double unit();

    template <class T>
    const T& choose(const std::vector<T>& values) {
        return values[static_cast<std::size_t>(range(0, static_cast<int>(values.size()) - 1))];
    }
    template <class T>
    void shuffle(std::vector<T>& values) {
        for (std::size_t i = values.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(range(0, static_cast<int>(i) - 1));
            std::swap(values[i - 1], values[j]);
        }
    }

private:
    std::mt19937_64 engine_;
    const clock_source* clock_ = &machine_clock();
    bool fixed_ = false;
};

}  // namespace blokkelo
