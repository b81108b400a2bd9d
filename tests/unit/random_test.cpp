// Tests of the game's random generator: seeds taken from the clock service, and fixed seeds.
#include "runtime/random.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"

namespace blokkelo {
namespace {

// Draws eight numbers from a generator, so that two generators can be compared by what they give.
// The tests seed generators by different routes (a clock's ticks, a fixed seed, the clock handed
// to a world) and take equal lists as the sign of equal seeds. Drawing moves a generator on, so a
// comparison is fair only when both have drawn equally often since their seeding.
std::vector<int> picks(random_source& r) {
    std::vector<int> out;
    // The range is wide so that two different seeds are very unlikely to give the same eight
    // numbers by chance.
    for (int i = 0; i < 8; ++i) out.push_back(r.range(0, 1'000'000));
    return out;
}

TEST(random_seeding, a_seed_from_the_clock_is_the_clocks_ticks) {
    const fixed_clock at_1234({}, 1234);
    const fixed_clock at_99({}, 99);
    random_source first;
    random_source again;
    random_source later;
    first.use_clock(at_1234);
    again.use_clock(at_1234);
    later.use_clock(at_99);
    for (random_source* r : {&first, &again, &later}) {
        r->range(0, 9);  // where the generator stood before does not matter
        r->seed_from_clock();
    }
    const auto picked = picks(first);
    EXPECT_EQ(picks(again), picked) << "the same ticks gave other picks";
    EXPECT_NE(picks(later), picked) << "other ticks gave the same picks: the clock was not asked";
}

TEST(random_seeding, a_fixed_seed_outlasts_seeds_from_the_clock) {
    const fixed_clock clock({}, 1234);
    random_source fixed;
    fixed.use_clock(clock);
    // The fixed seed comes first, so the seeding from the clock is the later call and would win if
    // the last seed simply counted.
    fixed.fix_seed(5);
    fixed.seed_from_clock();
    random_source plain;
    plain.fix_seed(5);
    EXPECT_EQ(picks(fixed), picks(plain)) << "a seed from the clock replaced the run's own seed";
}

TEST(random_seeding, the_world_seeds_the_game_from_the_clock_it_is_given) {
    const fixed_clock clock({2026, 6, 1, 10, 30, 0}, 77);
    null_backend backend;
    world one(backend);
    world two(backend);
    one.set_clock(&clock);
    two.set_clock(&clock);
    one.rng().seed_from_clock();
    two.rng().seed_from_clock();
    EXPECT_EQ(picks(one.rng()), picks(two.rng())) << "the world's generator ignores its clock";
    EXPECT_EQ(one.local_now().year, 2026);
}

}  // namespace
}  // namespace blokkelo
