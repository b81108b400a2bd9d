// Start-up and the two splash screens: from launch to the main menu.
#pragma once

#include "runtime/world.hpp"

namespace blokkelo {

// Runs once, on the start screen: globals, the settings file, the music, the display fit, the
// random seed, then on to the first splash.
class init : public entity {
    BLOKKELO_KIND(init)
public:
    void on_create() override;
    void on_key_released(const std::string& key) override;
};

// Made once at start-up. A game for young children keeps no usage data: this collects, sends
// and stores nothing.
class app_statistieken : public entity {
    BLOKKELO_KIND(app_statistieken)
};

// A splash plays its sprite's animation once, holds the last picture, then moves on.
class splash : public entity {
public:
    void update() override;
    void on_timer(int timer) override;
    void draw() override;
    void write_fields(nlohmann::json& fields) const override;

    double image_index = 0;  // the sprite frame shown; advances by image_speed a frame
    double image_speed = 0;  // the speed factor times the art's own rate, one frame a frame

protected:
    splash(int sprite, double speed, int hold_frames)
        : image_speed(speed), sprite_(sprite), hold_(hold_frames) {}

private:
    int sprite_;
    int hold_;  // frames the last picture stays before the next screen
};

// The makers' mark: slow, then held for a second.
class splash_trovik : public splash {
    BLOKKELO_KIND(splash_trovik)
public:
    splash_trovik();
};

// The game's own title: fast, then held for a quarter of a second.
class splash_lumbastel : public splash {
    BLOKKELO_KIND(splash_lumbastel)
public:
    splash_lumbastel();
};

// Places the title splash at the screen's centre.
class create_splash : public entity {
    BLOKKELO_KIND(create_splash)
public:
    void on_create() override;
};

}  // namespace blokkelo
