// Tests of the easing curves behind the button press, its spring-back and the popup pop-in.
#include "ui/easing.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>
#include "param_names.hpp"

namespace blokkelo {
namespace {

using curve_fn = double (*)(double, double, double, double);

// The curves take the time t, the start b, the change c and the duration d, so the end value is b
// + c and not c.
struct end_point_case {
    std::string name;
    // GoogleTest prints a parameter through this operator when a test fails; without it the
    // message would show the raw bytes of the struct.
    friend std::ostream& operator<<(std::ostream& o, const end_point_case& c) {
        return o << c.name;
    }
    curve_fn curve;
    double b, c, d;
};

class easing_end_points : public ::testing::TestWithParam<end_point_case> {};

// Calls each curve at t = d as well, a point that pop_in never reaches because it stops at d - 1.
TEST_P(easing_end_points, start_at_b_and_end_at_b_plus_c) {
    const auto& p = GetParam();
    EXPECT_NEAR(p.curve(0, p.b, p.c, p.d), p.b, 1e-9) << "the curve does not start at b";
    EXPECT_NEAR(p.curve(p.d, p.b, p.c, p.d), p.b + p.c, 1e-9)
        << "the curve does not end at b + c: the time is probably not divided by d";
}

// The cases include starts other than 0, a negative change and odd durations, which a curve that
// only works from 0 to 1 would fail. For example, back_negative_change runs from 3 to 0.5 and
// back_small_offset from -4 to 6.
INSTANTIATE_TEST_SUITE_P(
    curves, easing_end_points,
    ::testing::Values(end_point_case{"back_press_return", ease_out_back, 0.8, 0.2, 20},
                      end_point_case{"back_negative_change", ease_out_back, 3, -2.5, 7},
                      end_point_case{"back_small_pop_in", ease_out_back_small, 0, 1, 60},
                      end_point_case{"back_small_offset", ease_out_back_small, -4, 10, 13},
                      end_point_case{"sine_press", ease_out_sine, 1, -0.2, 10},
                      end_point_case{"sine_growing", ease_out_sine, 2, 5, 33}),
    test_support::by_name());

// Ten frames use t = 0 to 9, so 0.8 itself is not reached. The last value is 1 - 0.2 * sin(0.9 *
// pi / 2), about 0.802.
TEST(ease_out_sine, press_curve_falls_from_one_to_just_above_pressed_scale) {
    EXPECT_DOUBLE_EQ(ease_out_sine(0, 1, -0.2, 10), 1);
    const double last = ease_out_sine(9, 1, -0.2, 10);
    EXPECT_GT(last, 0.80) << "the last press frame should stop short of 0.8";
    EXPECT_LT(last, 0.81);
    for (int t = 1; t < 10; ++t)
        EXPECT_LT(ease_out_sine(t, 1, -0.2, 10), ease_out_sine(t - 1, 1, -0.2, 10))
            << "the sine must fall on every frame, t=" << t;
}

TEST(ease_out_back, spring_back_overshoots_one_on_frames_four_to_eighteen) {
    // The change is only 0.2, so a peak between 1.12 and 1.13 goes beyond the end by 60 to 65
    // percent of the change.
    EXPECT_GE(ease_out_back(9, 0.8, 0.2, 20), 1.12) << "peak too low: wrong overshoot constant";
    EXPECT_LE(ease_out_back(9, 0.8, 0.2, 20), 1.13);
    const double last = ease_out_back(19, 0.8, 0.2, 20);
    EXPECT_GT(last, 1.0);
    EXPECT_LT(last, 1.01);

    // Two thresholds are tracked: the first frame above 1 at all, and the frames clearly above it.
    // Frame 3 is over 1 but not over 1.01, so the list starts at 4; frame 19 drops out the same
    // way at the other end.
    int first_above_one = -1;
    std::vector<int> above_1_01;
    for (int t = 0; t < 20; ++t) {
        const double v = ease_out_back(t, 0.8, 0.2, 20);
        if (v > 1 && first_above_one < 0) first_above_one = t;
        if (v > 1.01) above_1_01.push_back(t);
    }
    EXPECT_EQ(first_above_one, 3);
    // Stops here on a wrong count, because front and back may not be called on an empty vector.
    // Frames 4 to 18 inclusive make 15.
    ASSERT_EQ(above_1_01.size(), 15u) << "the overshoot lasts the wrong number of frames";
    EXPECT_EQ(above_1_01.front(), 4);
    EXPECT_EQ(above_1_01.back(), 18);
    for (std::size_t i = 1; i < above_1_01.size(); ++i)
        EXPECT_EQ(above_1_01[i], above_1_01[i - 1] + 1) << "the overshoot is not one run of frames";
}

TEST(ease_out_back_small, pop_in_overshoots_once_to_about_one_point_one) {
    int first_above_one = -1;
    int peak_t = 0;
    double peak = 0;
    for (int t = 0; t < 60; ++t) {
        const double v = ease_out_back_small(t, 0, 1, 60);
        if (v > 1 && first_above_one < 0) first_above_one = t;
        // Strictly greater, so if two frames shared the highest value the earlier one would be
        // kept.
        if (v > peak) {
            peak = v;
            peak_t = t;
        }
    }
    EXPECT_EQ(first_above_one, 23);
    EXPECT_EQ(peak_t, 35);
    EXPECT_NEAR(peak, 1.10, 0.005) << "the small back curve uses the wrong overshoot";
    const double last = ease_out_back_small(59, 0, 1, 60);
    EXPECT_GT(last, 1.0);
    EXPECT_LT(last, 1.001) << "t=59 should be only a hair above 1";
}

// Step n computes the curve at t = n - 1, so steps 1 to 60 cover t = 0 to 59. Step 61 finds the
// curve finished and runs the follow-up. Going on to step 100 shows that it does not run again.
TEST(pop_in, follow_up_runs_once_on_the_sixty_first_step_and_scale_is_not_snapped) {
    pop_in p;
    int follow_ups = 0;
    int follow_up_step = -1;
    std::vector<double> scales;
    for (int step = 1; step <= 100; ++step) {
        p.step([&] {
            ++follow_ups;
            follow_up_step = step;
        });
        // Stored after each step, so index i holds the scale left by step i + 1.
        scales.push_back(p.escale);
    }
    EXPECT_EQ(follow_ups, 1) << "the follow-up must run exactly once";
    EXPECT_EQ(follow_up_step, 61) << "the follow-up must run on the first step after the curve";
    EXPECT_NEAR(scales[0], 0, 1e-9) << "the first step computes t=0";
    EXPECT_DOUBLE_EQ(scales[34], ease_out_back_small(34, 0, 1, 60));
    // The last value computed is the one at t = 59, slightly above 1, and the scale stays there.
    // Code that waits for the scale to equal 1 would therefore wait forever; the follow-up is the
    // signal that the pop-in has ended.
    const double final_scale = ease_out_back_small(59, 0, 1, 60);
    for (std::size_t i = 59; i < scales.size(); ++i)
        EXPECT_DOUBLE_EQ(scales[i], final_scale)
            << "the scale moved after the curve, step " << i + 1;
    EXPECT_NE(p.escale, 1.0) << "the final scale was snapped to edest";
}

}  // namespace
}  // namespace blokkelo
