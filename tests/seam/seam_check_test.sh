#!/usr/bin/env bash
# The seam check on a small tree shaped like the game's, under the real layers table: it passes
# as the tree stands, and each planted break (an upward include, a class of another folder
# declared ahead, SDL in the core, a folder without a row, a table with a cycle) makes it fail
# and name the break.
#   seam_check_test.sh REPOSITORY
set -euo pipefail

repo=$(cd "${1:?usage: seam_check_test.sh REPOSITORY}" && pwd)
check="$repo/scripts/check-core-seam.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A file of each row, including what its layer may include, and a kind defined in puzzle/.
make_tree() {
  local t=$1
  mkdir -p "$t/docs" "$t/src"/{runtime/sdl,game,ui,platform,screens,puzzle,app}
  cp "$repo/docs/architecture.md" "$t/docs/"
  printf '#pragma once\nclass world {\n};\n' >"$t/src/runtime/world.hpp"
  printf '#pragma once\n#include "world.hpp"\nclass world;\nclass entity {\n};\n' >"$t/src/runtime/entity.hpp"
  printf '#include <SDL.h>\n#include "runtime/world.hpp"\n' >"$t/src/runtime/sdl/sdl_backend.cpp"
  printf '#pragma once\n#include "runtime/world.hpp"\nstruct palette {};\n' >"$t/src/game/palette.hpp"
  printf '#pragma once\n#include "game/palette.hpp"\nclass par_button : public entity {\n};\n' >"$t/src/ui/par_button.hpp"
  printf '#include "ui/par_button.hpp"\n' >"$t/src/platform/ads.cpp"
  printf '#pragma once\n#include "ui/par_button.hpp"\nclass but_terug1 : public par_button {\n};\n' >"$t/src/screens/selection.hpp"
  printf '#include "screens/selection.hpp"\n' >"$t/src/screens/selection.cpp"
  printf '#pragma once\n#include "screens/selection.hpp"\nclass tut final : public entity {\n};\n' >"$t/src/puzzle/explanation.hpp"
  printf '#include "puzzle/explanation.hpp"\n' >"$t/src/app/install.cpp"
  printf '#include <SDL.h>\n#include "app/install.hpp"\n#include "runtime/sdl/sdl_backend.hpp"\n' >"$t/src/main.cpp"
}

# name | file to change (under the tree) | line added to it | what the check must say ("" passes)
cases=(
  "tree_as_it_stands|||"
  "same_folder_declared_ahead|src/runtime/world.hpp|class entity;|"
  "subfolder_in_its_parents_row|src/game/svg/path.cpp|#include \"game/palette.hpp\"|"
  "upward_include|src/game/palette.hpp|#include \"screens/selection.hpp\"|src/game/palette.hpp:4 includes screens/selection.hpp: src/game/ may not include src/screens/"
  "upward_include_by_a_relative_path|src/game/palette.hpp|#include \"../screens/selection.hpp\"|src/game/palette.hpp:4 includes ../screens/selection.hpp: src/game/ may not include src/screens/"
  "sideways_into_the_sdl_backend|src/app/install.cpp|#include \"runtime/sdl/sdl_backend.hpp\"|src/app/ may not include src/runtime/sdl/"
  "upward_include_from_a_subfolder|src/game/svg/path.cpp|#include \"ui/par_button.hpp\"|src/game/svg/path.cpp:1 includes ui/par_button.hpp"
  "kind_of_a_higher_folder_declared_ahead|src/screens/selection.cpp|class tut;|src/screens/selection.cpp:2 declares tut ahead, which src/puzzle/ defines"
  "class_of_a_lower_folder_declared_ahead|src/runtime/sdl/sdl_backend.cpp|  struct world;|src/runtime/sdl/sdl_backend.cpp:3 declares world ahead, which src/runtime/ defines"
  "sdl_in_the_core|src/ui/par_button.hpp|#include <SDL_image.h>|src/ui/par_button.hpp:5 includes SDL, which src/ui/ may not see"
  "folder_without_a_row|src/extra/helper.cpp|#include \"runtime/world.hpp\"|src/extra/helper.cpp: no row of the layers table holds it"
  "cycle_in_the_table|docs/architecture.md|@src/runtime/@src/app/|the layers table makes a cycle among: src/runtime/"
  "unknown_folder_in_the_table|docs/architecture.md|@src/runtime/@src/nowhere/|src/runtime/ may include src/nowhere/, which has no row"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name file line expected <<<"$entry"
  tree="$scratch/$name"
  make_tree "$tree"
  if [[ "$line" == @* ]]; then
    # @ROW@FOLDER: the table lets ROW include FOLDER as well.
    IFS='@' read -r _ row extra <<<"$line"
    sed -i "s#^| \`$row\` |#| \`$row\` | \`$extra\`#" "$tree/$file"
  elif [ -n "$file" ]; then
    mkdir -p "$(dirname "$tree/$file")"
    printf '%s\n' "$line" >>"$tree/$file"
  fi
  status=0
  output=$("$check" "$tree" 2>&1) || status=$?
  if [ -z "$expected" ]; then
    [ "$status" = 0 ] || { echo "FAIL $name: the check refused a sound tree ($status):"; echo "$output"; failures=$((failures + 1)); continue; }
  elif [ "$status" != 1 ]; then
    echo "FAIL $name: the check let the break through (status $status):"; echo "$output"
    failures=$((failures + 1)); continue
  elif [[ "$output" != *"$expected"* ]]; then
    echo "FAIL $name: the check failed without naming the break; wanted '$expected', got:"; echo "$output"
    failures=$((failures + 1)); continue
  fi
  echo "ok   $name"
done
[ "$failures" = 0 ] || { echo "$failures of ${#cases[@]} cases failed"; exit 1; }
