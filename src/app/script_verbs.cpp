// The game's script verbs, added to the runtime's table.
#include "app/script_verbs.hpp"

namespace blokkelo {

const script_language& game_script_language() {
    static const script_language language = [] {
        script_language l;
        l.add({"adevent", script_argument::json_object, {script_step::post_record}});
        return l;
    }();
    return language;
}

}  // namespace blokkelo
