// Tests of a real window run on SDL's dummy video driver: no screen is needed, and nothing shows.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include "runtime/sdl/sdl_backend.hpp"

namespace blokkelo::test_support {

class dummy_window_test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SDL_setenv("SDL_VIDEODRIVER", "dummy", 1); }
    static void TearDownTestSuite() { SDL_setenv("SDL_VIDEODRIVER", "", 1); }

    // A small window of 320 by 180 points with the built art.
    static sdl_options small_window() {
        sdl_options o;
        o.window_w = 320;
        o.window_h = 180;
        o.asset_dir = BLOKKELO_ASSET_DIR;
        return o;
    }
};

}  // namespace blokkelo::test_support
