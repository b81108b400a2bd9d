// Shared test scaffolding: a world on the null backend and entity kinds that log their handlers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"

namespace blokkelo::test_support {

// Writes "<label> <handler>" to the world's log for every handler the frame calls, where the
// label is "r" and the x position it was created at. Hooks let a test act inside a handler.
class recording_entity : public entity {
public:
    std::function<void(recording_entity&)> when_update;
    std::function<void(recording_entity&, int)> when_timer;
    std::function<void(recording_entity&, const std::string&)> when_key_pressed;

    std::string label() const { return "r" + std::to_string(static_cast<int>(x)); }
    world& owner() const { return game(); }

    void on_create() override { note("create"); }
    void on_destroy() override { note("destroy"); }
    void on_screen_start() override { note("screen_start"); }
    void on_timer(int n) override {
        note("timer " + std::to_string(n));
        if (when_timer) when_timer(*this, n);
    }
    void on_key_pressed(const std::string& k) override {
        note("key_pressed " + k);
        if (when_key_pressed) when_key_pressed(*this, k);
    }
    void on_key_released(const std::string& k) override { note("key_released " + k); }
    void on_pointer_released() override { note("pointer_released"); }
    void update() override {
        note("update");
        if (when_update) when_update(*this);
    }
    void draw() override { note("draw"); }
    void write_fields(nlohmann::json& f) const override { f["label"] = label(); }

private:
    void note(const std::string& what) { game().log().write(label() + " " + what); }
};

class recorder : public recording_entity {
    BLOKKELO_KIND(recorder)
};

// A second kind, for counts and ordinals that must not mix kinds.
class marker : public recording_entity {
    BLOKKELO_KIND(marker)
};

class world_test : public ::testing::Test {
protected:
    world_test() { w.log().keep_lines(true); }

    // Runs one frame and returns the handler calls it logged, in order.
    std::vector<std::string> step() {
        w.log().clear();
        w.step();
        return w.log().lines();
    }

    // Runs n frames, discarding what they logged.
    void run(int n) {
        for (int i = 0; i < n; ++i) w.step();
        w.log().clear();
    }

    null_backend backend;
    world w{backend};
};

// True when `lines` holds `line`, for readable EXPECTs.
inline bool logged(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

}  // namespace blokkelo::test_support
