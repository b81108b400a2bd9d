// The base of every entity kind: position, depth, timers and the handlers the frame calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace blokkelo {

class world;

// Each entity kind gets a small dense number the first time it is asked for, so the world can
// answer "does a kind exist" and "how many are alive" without scanning.
std::size_t next_kind_slot();
template <class T>
std::size_t kind_slot_of() {
    static const std::size_t slot = next_kind_slot();
    return slot;
}

// Declares the kind's name (the name the game and the dump use) inside a kind's class.
#define BLOKKELO_KIND(name)                                                             \
public:                                                                                 \
    static constexpr std::string_view kind_name = #name;                                \
    std::string_view kind() const override { return kind_name; }                        \
    std::size_t kind_slot() const override { return ::blokkelo::kind_slot_of<name>(); } \
                                                                                        \
private:

class entity {
public:
    static constexpr int timer_count = 12;

    virtual ~entity() = default;
    entity() = default;
    entity(const entity&) = delete;
    entity& operator=(const entity&) = delete;

    virtual std::string_view kind() const = 0;
    virtual std::size_t kind_slot() const = 0;

    // Handlers. A derived kind calls its base kind's handler first, then does its own work.
    virtual void on_create() {}
    virtual void on_destroy() {}  // only for an explicit destroy, not when a screen ends
    virtual void on_screen_start() {}
    virtual void on_timer(int /*timer*/) {}
    virtual void on_key_pressed(const std::string& /*key*/) {}
    virtual void on_key_released(const std::string& /*key*/) {}
    virtual void on_pointer_released() {}
    // A report from a platform service, such as the advertising extension.
    virtual void on_async_event(const nlohmann::json& /*record*/) {}
    virtual void update() {}
    virtual void draw() {}

    // The kind's own fields for the state dump, under their game names.
    virtual void write_fields(nlohmann::json& /*fields*/) const {}

    double x = 0;
    double y = 0;
    int depth = 0;
    // A persistent entity survives screen changes.
    bool persistent = false;

    bool alive() const { return alive_; }
    std::uint64_t serial() const { return serial_; }

    // Timer n fires `frames` frames after the frame in which it was set; setting it again
    // re-arms it. A count of 0 or less leaves the timer unset.
    void set_timer(int n, int frames);
    void clear_timer(int n);
    bool timer_set(int n) const;

protected:
    world& game() const { return *world_; }

private:
    friend class world;
    world* world_ = nullptr;
    std::uint64_t serial_ = 0;
    bool alive_ = true;
    std::array<std::int64_t, timer_count> timer_due_{-1, -1, -1, -1, -1, -1,
                                                     -1, -1, -1, -1, -1, -1};
};

}  // namespace blokkelo
