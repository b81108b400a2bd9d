// Frames made ahead on worker threads: taken when due, made by the caller when not begun, and
// let go when the animation has moved on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/sdl/sdl_prefetch.hpp"

namespace blokkelo::sdl_detail {
namespace {

raster_result picture(int w, int h) {
    raster_result r;
    r.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    return r;
}

TEST(frame_prefetch, a_requested_frame_is_made_once_and_handed_over_whole) {
    frame_prefetch ahead;
    std::atomic<int> made{0};
    ahead.request(3, 7, 40, 20, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++made;
        return picture(40, 20);
    });
    ahead.request(3, 7, 40, 20, [&] {
        ++made;
        return picture(1, 1);
    });  // the same frame again: no second job
    // Wait until a worker has begun it: from then on it is handed over, not made again.
    for (int i = 0; i < 2000 && made == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto got = ahead.take(3, 7, 40, 20);
    ASSERT_TRUE(got.has_value()) << "a frame being made must be waited for";
    ASSERT_NE(got->surface, nullptr);
    EXPECT_EQ(got->surface->w, 40);
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(ahead.held(), 0u) << "a taken frame is no longer held";
    EXPECT_FALSE(ahead.take(3, 7, 40, 20).has_value()) << "nothing is handed over twice";
}

TEST(frame_prefetch, a_frame_of_another_size_or_never_asked_for_is_left_to_the_caller) {
    frame_prefetch ahead;
    ahead.request(1, 2, 40, 20, [] { return picture(40, 20); });
    EXPECT_FALSE(ahead.take(1, 2, 80, 40).has_value()) << "the display changed size meanwhile";
    EXPECT_FALSE(ahead.take(1, 9, 40, 20).has_value());
}

TEST(frame_prefetch, frames_the_animation_has_passed_are_let_go) {
    frame_prefetch ahead;
    for (int f = 1; f <= 4; ++f) ahead.request(5, f, 8, 8, [] { return picture(8, 8); });
    // Let the workers finish everything.
    for (int i = 0; i < 500 && ahead.take(5, 4, 8, 8).has_value() == false; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ahead.forget(5, 3);
    EXPECT_FALSE(ahead.take(5, 1, 8, 8).has_value());
    EXPECT_FALSE(ahead.take(5, 2, 8, 8).has_value());
    EXPECT_TRUE(ahead.take(5, 3, 8, 8).has_value()) << "frames still to come are kept";
    ahead.request(5, 6, 8, 8, [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return picture(8, 8);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ahead.forget(5);  // the splash is over while a frame is being made
    for (int i = 0; i < 2000 && ahead.held() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(ahead.held(), 0u) << "a frame forgotten while being made is dropped when done";
}

// Art a tap away waits behind everything a screen on show asks for, and is made when the workers
// have nothing else; a screen that asks for it now takes it like any frame.
TEST(frame_prefetch, what_can_wait_is_made_after_what_cannot) {
    frame_prefetch ahead;
    std::atomic<int> released{0};  // the held jobs with an id up to this go on
    std::atomic<int> busy{0};
    std::mutex order_lock;
    std::vector<int> order;
    auto job = [&](int id, bool hold) {
        return [&, id, hold] {
            if (hold) {
                ++busy;
                while (released < id) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::lock_guard lock(order_lock);
            order.push_back(id);
            return picture(4, 4);
        };
    };
    auto made = [&] {
        std::lock_guard lock(order_lock);
        return order.size();
    };
    // Both workers held on frames of their own, so that the rest queues up behind them.
    ahead.request(1, 0, 4, 4, job(1, true));
    ahead.request(2, 0, 4, 4, job(2, true));
    for (int i = 0; i < 2000 && busy < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(busy.load(), 2) << "the workers did not both begin";
    ahead.request(3, 0, 4, 4, job(3, false), false, true);  // a tap away
    ahead.request(4, 0, 4, 4, job(4, false));               // on show
    // One worker goes on and takes the queue in its order; the other stays held meanwhile.
    released = 1;
    for (int i = 0; i < 2000 && made() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    released = 2;
    for (int i = 0; i < 2000 && ahead.held() != 0; ++i) {
        for (int id = 1; id <= 4; ++id) ahead.ready(id, 0, 4, 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard lock(order_lock);
    ASSERT_EQ(order.size(), 4u);
    const auto at = [&](int id) { return std::find(order.begin(), order.end(), id); };
    EXPECT_LT(at(4), at(3)) << "the frame a tap away went before the one on show";
}

}  // namespace
}  // namespace blokkelo::sdl_detail
