// Fuzzes the advertising events: only the extension's records are logged, none moves the banner.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/install.hpp"
#include "fuzz_support.hpp"
#include "game/screen_names.hpp"
#include "platform/ads.hpp"
#include "runtime/null_backend.hpp"
#include "runtime/world.hpp"

namespace {

using namespace blokkelo;
using fuzz::expect;

// A phone game launched to its main menu, where the banner is set up and shown, with the
// extension's own start-up reports already delivered.
struct menu_world {
    fuzz::scratch_folder folder;
    null_backend backend{1920, 1080};
    world w{backend};

    menu_world() {
        w.log().keep_lines(true);
        w.set_platform(platform::android);
        w.rng().fix_seed(1234);
        w.set_data_dir(folder.path().string());
        install_game(w);
        for (int i = 0; i < 2000 && w.screen_name() != screen::rm_menu; ++i) w.step();
        expect(w.screen_name() == screen::rm_menu, "the game reaches its menu");
        for (int i = 0; i < 10; ++i) w.step();
        expect(ads_state(w).at("state") == "shown", "the menu shows the banner");
    }
};

}  // namespace

// The input is one event record as a platform service would send it: JSON text. Text that is
// not an object is never handed to the game (the script's adevent refuses it the same way).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static menu_world m;
    world& w = m.w;
    const auto record = nlohmann::json::parse(data, data + size, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return -1;

    const auto type = record.find("type");
    const bool ours = type != record.end() && type->is_string() && *type == ads_event_type;
    const nlohmann::json banner_before = ads_state(w);

    w.log().clear();
    w.post_async_event(record);
    w.step();

    const std::string line = record.dump();
    const auto& lines = w.log().lines();
    const auto logged = std::count(lines.begin(), lines.end(), line);
    expect(logged == (ours ? 1 : 0), ours ? "the extension's record is logged once, as it came"
                                          : "a record from anyone else is not logged");
    expect(ads_state(w) == banner_before, "an event record never changes the banner");
    expect(w.screen_name() == screen::rm_menu && w.count<ad_control>() == 1,
           "the menu stays, with its one controller");
    return 0;
}
