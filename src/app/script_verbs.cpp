// The game's script verbs, in the runtime's table.
#include "app/script_verbs.hpp"

namespace blokkelo {

void add_game_script_verbs(script_language& language) {
    language.add({"adevent", script_argument::json_object, {script_step::post_record}});
}

}  // namespace blokkelo
