// Banner advertising: the service the game talks to, the simulation built here, and the two
// entities that set the banner up and show or hide it by screen.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/world.hpp"

namespace blokkelo {

// The advertising extension's operations, in the order the game first uses them. The game
// reads no result: what it relies on is that once the set-up has run, show and hide make the
// banner visible and invisible, any number of times, in any order.
class ad_service {
public:
    virtual ~ad_service() = default;
    virtual void initialise() = 0;
    virtual void setup_banner(const std::string& ad_unit) = 0;
    // Child-directed treatment (COPPA): 1 asks for it.
    virtual void request_child_directed(int requested) = 0;
    virtual void create_banner(int banner_type, int value) = 0;
    virtual void move_banner(int value) = 0;
    virtual void show_banner() = 0;
    virtual void hide_banner() = 0;
    // The banner's state for the dump.
    virtual nlohmann::json state() const = 0;
};

// The type name the extension puts in its event records.
inline constexpr std::string_view ads_event_type = "blokkelo_ads";

// A stand-in for a mobile ads SDK, honest about what it is: it keeps the banner's state,
// reports initialisation and a loaded banner a few frames after the calls that cause them,
// and on phones draws the banner's place (a plain box the size of a standard phone banner,
// bottom centre) so screenshots show the phone layout. It creates and shows no banner before
// child-directed treatment has been requested.
class simulated_ads : public ad_service {
public:
    explicit simulated_ads(world& w);

    void initialise() override;
    void setup_banner(const std::string& ad_unit) override;
    void request_child_directed(int requested) override;
    void create_banner(int banner_type, int value) override;
    void move_banner(int value) override;
    void show_banner() override;
    void hide_banner() override;
    nlohmann::json state() const override;

    // Calls by name, in order, refused ones marked: for tests and the dump.
    const std::vector<std::string>& calls() const { return calls_; }
    bool banner_visible() const { return created_ && visible_; }

    // Frames between a call and the event it causes.
    static constexpr int report_delay = 3;

private:
    void report(std::string_view event, int frames_later);
    void draw_banner(world& w) const;

    world& world_;
    std::vector<std::string> calls_;
    bool child_directed_ = false;
    bool set_up_ = false;
    bool created_ = false;
    bool visible_ = false;
};

// The run's advertising service: the one installed, or the simulation.
ad_service& ads(world& w);
void use_ads(world& w, ad_service& service);
// What the dump shows of the banner, without starting a service.
nlohmann::json ads_state(const world& w);

// Sets the banner up when made, and shows it on every screen start except the play screens,
// where it hides it. One serves the whole run.
class ad_control : public entity {
    BLOKKELO_KIND(ad_control)
public:
    void on_create() override;
    void on_screen_start() override;
    void on_async_event(const nlohmann::json& record) override;
};

// Exists to create the banner and put it in its place.
class ad_banner : public entity {
    BLOKKELO_KIND(ad_banner)
public:
    void on_create() override;
};

}  // namespace blokkelo
