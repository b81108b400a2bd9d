// The window's own input (SDL's dummy video driver): SDL events pushed into the queue reach the
// game's input as the pump makes them, and the window's state changes suspend and resume it.
#include "runtime/sdl/sdl_events.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>
#include <string>
#include <vector>

#include "dummy_window.hpp"
#include "param_names.hpp"
#include "runtime/sdl/sdl_backend.hpp"
#include "runtime/world.hpp"

namespace blokkelo {
namespace {

using keys = std::vector<std::string>;

// Small builders make zeroed SDL events, and the tests push them into SDL's queue and read the
// outcome from the world. The fixture opens the window and empties the queue first, so that a test
// sees only its own events. Each call of next_frame pumps the queue and then begins an input
// frame, so a press or release shows for that frame while a held state carries on. The input it
// returns is the world's own object: an earlier reference shows the newest frame, not the one it
// was taken in.
SDL_Event mouse_button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event left_down(int x, int y) {
    return mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
}
SDL_Event left_up(int x, int y) { return mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y); }

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The scancode is looked up from the keycode, so the two fields agree whichever of them is read.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}

// The window id stays 0, so these events name no particular window.
SDL_Event window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event app_event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class window_input : public test_support::dummy_window_test {
protected:
    // Both the world and the event pump are built on the backend, which is therefore declared
    // before them.
    window_input() : backend(small_window()), w(backend), events(backend) {
        w.set_audio(&audio);
        // The window announces itself as it opens; those events name it, and are not the test's.
        SDL_PumpEvents();
        // Polls until the queue is empty. If no window event came, window stays null, which is why
        // the tests that use it assert it first.
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0)
            if (e.type == SDL_WINDOWEVENT) window = SDL_GetWindowFromID(e.window.windowID);
    }
    void push(std::vector<SDL_Event> queued) {
        // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative
        // number on error. A failure here leaves push, not the calling test.
        for (SDL_Event& e : queued) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Pumps the window's events into the world, and returns the input the next frame sees.
    const input& next_frame() {
        // Pumping comes before begin_frame, so what was just queued belongs to the frame returned.
        // This is an EXPECT because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(events.pump(w)) << "the run ended though the window is open";
        w.raw_input().begin_frame();
        return w.raw_input();
    }

    sdl_backend backend;
    null_audio audio;
    world w;
    sdl_events events;
    SDL_Window* window = nullptr;
};

TEST_F(window_input, only_the_left_button_is_the_pointer) {
    push({mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10),
          mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10)});
    EXPECT_FALSE(next_frame().held()) << "another button pressed the game's pointer";

    // Both events go through one pump, so the right button's release follows the left press within
    // the same frame.
    push({left_down(30, 40), mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 40)});
    const input& in = next_frame();
    EXPECT_TRUE(in.held() && in.went_down());
    EXPECT_EQ(in.display_x(), 30);
    EXPECT_EQ(in.display_y(), 40);
    EXPECT_TRUE(next_frame().held()) << "letting go of another button let go of the pointer";
}

// The press is at (10,20) and the release at (50,60); a position updated by motion alone would
// still read 10 and 20.
TEST_F(window_input, a_release_moves_the_pointer_to_where_the_button_came_up) {
    push({left_down(10, 20)});
    next_frame();
    push({left_up(50, 60)});  // no motion came between
    const input& in = next_frame();
    EXPECT_TRUE(in.released());
    EXPECT_EQ(in.display_x(), 50) << "the release happened where the pointer was pressed";
    EXPECT_EQ(in.display_y(), 60);
}

TEST_F(window_input, keys_the_game_knows_press_and_release_and_their_repeats_are_dropped) {
    push({key(SDL_KEYDOWN, SDLK_s), key(SDL_KEYDOWN, SDLK_F1)});
    const input& held = next_frame();
    EXPECT_EQ(held.keys_pressed(), keys{"s"}) << "a key outside the game's table reached it";

    // A driver may deliver a repeat even after the release: it must not press the key again.
    push({key(SDL_KEYDOWN, SDLK_s, true), key(SDL_KEYUP, SDLK_s), key(SDL_KEYDOWN, SDLK_s, true)});
    EXPECT_EQ(next_frame().keys_released(), keys{"s"});
    // Nothing new is queued for this frame, so a press left over from the last repeat would show
    // here or as a key still held.
    const input& after = next_frame();
    EXPECT_TRUE(after.keys_pressed().empty()) << "a key repeat pressed the key again";
    EXPECT_FALSE(after.key_held("s"));
}

TEST_F(window_input, f11_puts_the_window_on_the_whole_screen_and_back) {
    ASSERT_NE(window, nullptr) << "the window did not announce itself";
    auto full_screen = [&] {
        // The desktop full-screen flag is more than one bit and shares one with plain full screen,
        // so the whole mask is compared, not just tested for non-zero.
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    ASSERT_FALSE(full_screen());
    push({key(SDL_KEYDOWN, SDLK_F11)});
    EXPECT_TRUE(next_frame().keys_pressed().empty()) << "F11 is the window's, not the game's";
    EXPECT_TRUE(full_screen());

    // Neither event may toggle: if one did, the window would already be back before the second
    // real press.
    push({key(SDL_KEYDOWN, SDLK_F11, true), key(SDL_KEYUP, SDLK_F11)});
    next_frame();
    EXPECT_TRUE(full_screen()) << "holding or letting go of F11 toggled the window again";

    push({key(SDL_KEYDOWN, SDLK_F11)});
    next_frame();
    EXPECT_FALSE(full_screen()) << "a second F11 did not bring the window back";
}

// How the window goes away and comes back.
struct away_case {
    std::string name;
    friend std::ostream& operator<<(std::ostream& o, const away_case& c) { return o << c.name; }
    SDL_Event away;
    SDL_Event back;
};

// The fixture is already a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class window_away : public window_input, public ::testing::WithParamInterface<away_case> {};

// Leaving and returning are pumped in separate frames, so the suspended state can be seen in
// between.
TEST_P(window_away, suspends_the_game_and_resumes_it) {
    push({GetParam().away});
    next_frame();
    EXPECT_TRUE(w.suspended()) << "the game runs on while its window is away";
    EXPECT_TRUE(audio.paused()) << "the music plays on while the window is away";
    push({GetParam().back});
    next_frame();
    EXPECT_FALSE(w.suspended()) << "the game did not come back with its window";
    EXPECT_FALSE(audio.paused());
}

// A minimised window may come back maximised instead of restored, so either event has to resume
// the game.
INSTANTIATE_TEST_SUITE_P(
    ways, window_away,
    ::testing::Values(away_case{"minimised_and_restored", window_event(SDL_WINDOWEVENT_MINIMIZED),
                                window_event(SDL_WINDOWEVENT_RESTORED)},
                      away_case{"minimised_and_maximised", window_event(SDL_WINDOWEVENT_MINIMIZED),
                                window_event(SDL_WINDOWEVENT_MAXIMIZED)},
                      away_case{"hidden_and_shown", window_event(SDL_WINDOWEVENT_HIDDEN),
                                window_event(SDL_WINDOWEVENT_SHOWN)},
                      away_case{"app_in_the_background_and_back",
                                app_event(SDL_APP_WILLENTERBACKGROUND),
                                app_event(SDL_APP_DIDENTERFOREGROUND)}),
    test_support::by_name());

// On a high-density screen a window's size is in points and its renderer's output in pixels,
// more of them. The dummy driver has no such screen, so the renderer draws into a target twice
// the window's size, which gives it the same output.
TEST_F(window_input, window_points_become_display_pixels_on_a_dense_screen) {
    ASSERT_NE(window, nullptr) << "the window did not announce itself";
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* pixels =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 360);
    ASSERT_NE(pixels, nullptr) << SDL_GetError();
    // While the target is set, SDL reports its 640 by 360 as the renderer's output size, so the
    // pump has to find the scale of two from that.
    ASSERT_EQ(SDL_SetRenderTarget(renderer, pixels), 0) << SDL_GetError();

    push({motion(30, 20)});
    const input& moved = next_frame();
    EXPECT_EQ(moved.display_x(), 60) << "a motion in points was taken for pixels";
    EXPECT_EQ(moved.display_y(), 40);
    push({left_down(160, 90)});
    const input& pressed = next_frame();
    EXPECT_EQ(pressed.display_x(), 320) << "a press in points was taken for pixels";
    EXPECT_EQ(pressed.display_y(), 180);
    // The far corner doubles like any other point: 319 becomes 638 and 179 becomes 358.
    push({left_up(319, 179)});
    const input& released = next_frame();
    EXPECT_EQ(released.display_x(), 638) << "a release in points was taken for pixels";
    EXPECT_EQ(released.display_y(), 358);

    // The renderer goes back to the window before the texture it was drawing into is destroyed.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(pixels);
}

TEST_F(window_input, closing_the_window_ends_the_run) {
    push({app_event(SDL_QUIT)});
    // The pump is called directly because next_frame expects the run to go on.
    EXPECT_FALSE(events.pump(w));
}

}  // namespace
}  // namespace blokkelo
