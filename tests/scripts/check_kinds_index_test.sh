#!/usr/bin/env bash
# The kinds index check fails, naming the kind, on each way the index and the code drift apart,
# and passes on the tree as it stands. Each case plants one change in a copy of src/ and docs/.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
check=$repo/scripts/check-kinds-index.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fresh_copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  cp -r "$repo/src" "$repo/docs" "$scratch/tree/"
}

failures=0
# expect CASE STATUS TEXT: the check run on the planted copy exits with STATUS and says TEXT.
expect() {
  local name=$1 want=$2 text=$3 out got=0
  out=$("$check" "$scratch/tree" 2>&1) || got=$?
  if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: exit $got (wanted $want), said:"
    sed 's/^/    /' <<<"$out"
    echo "    (wanted it to say: $text)"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

index=docs/architecture.md

fresh_copy
expect as_it_stands 0 "the kinds index lists the"

fresh_copy
cat >>"$scratch/tree/src/puzzle/vierkant.hpp" <<'KIND'
namespace blokkelo {
class spare_cell : public entity {
    BLOKKELO_KIND(spare_cell)
};
}  // namespace blokkelo
KIND
expect a_kind_declared_but_not_listed 1 "spare_cell is declared in src/puzzle/vierkant.hpp"

fresh_copy
sed -i '/^| `vierkant` |/d' "$scratch/tree/$index"
expect a_row_left_out 1 "vierkant is declared in src/puzzle/vierkant.hpp but missing"

fresh_copy
sed -i 's/BLOKKELO_KIND(titel3)/BLOKKELO_KIND(titel4)/' "$scratch/tree/src/puzzle/tut_screen.hpp"
expect a_renamed_kind_is_new 1 "titel4 is declared in src/puzzle/tut_screen.hpp"
expect a_renamed_kind_is_gone 1 "titel3 is in the kinds index of $index but no longer declared"

fresh_copy
sed -i 's/^| `vierkant` | `puzzle\/vierkant.cpp` |/| `vierkant` | `puzzle\/board_screen.cpp` |/' \
  "$scratch/tree/$index"
expect a_kind_under_the_wrong_file 1 "vierkant is listed under puzzle/board_screen.cpp"

fresh_copy
sed -i 's/^| `vierkant` | `puzzle\/vierkant.cpp` | .*|$/| `vierkant` | `puzzle\/vierkant.cpp` | |/' \
  "$scratch/tree/$index"
expect a_row_without_its_line 1 "vierkant has no line saying what it is"

fresh_copy
sed -i 's/^| `vierkant` |\(.*\)$/| `vierkant` |\1\n| `vierkant` |\1/' "$scratch/tree/$index"
expect a_kind_listed_twice 1 "vierkant is listed more than once"

fresh_copy
sed -i 's/^### Entity kinds$/### Kinds of things/' "$scratch/tree/$index"
expect no_index_at_all 1 "has no \"Entity kinds\" table"

[ "$failures" -eq 0 ]
