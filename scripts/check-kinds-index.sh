#!/usr/bin/env bash
# Fails when the kinds index in docs/architecture.md ("Entity kinds") and the kinds declared in
# src/ with BLOKKELO_KIND differ: a kind declared but not listed, a kind listed but no longer
# declared, a kind listed under a file that does not declare it, or a row without its line.
# Usage: check-kinds-index.sh [ROOT]  (ROOT holds src/ and docs/; the repository by default)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
index=docs/architecture.md

# "kind file" for every declaration: the macro's own definition is not one.
declared=$(grep -rnoE --include='*.hpp' --include='*.cpp' '^ *BLOKKELO_KIND\([a-z_0-9]+\)' src |
  sed -E 's/^([^:]+):[0-9]+: *BLOKKELO_KIND\(([a-z_0-9]+)\)$/\2 \1/' | sort)

# "kind file description" for every kind in the index's table, which runs from the heading to
# the first line that is not a table row. Its first column holds one or more `kind`s, the
# second the `folder/file` under src/, the third what the kinds are.
listed=$(awk -F'|' '
  /^#+ *Entity kinds *$/ { in_section = 1; next }
  in_section && /^\|/ { rows = 1
    if ($2 ~ /^ *-+ *$/ || $2 ~ /^ *kind *$/) next
    file = $3; gsub(/[ `]/, "", file)
    what = $4; gsub(/^ +| +$/, "", what); if (what == "") what = "-"
    n = split($2, names, ",")
    for (i = 1; i <= n; i++) { k = names[i]; gsub(/[ `]/, "", k); print k, file, what }
    next }
  in_section && rows { exit }
' "$index" | sort)

if [ -z "$listed" ]; then
  echo "$index has no \"Entity kinds\" table"
  exit 1
fi

status=0
for kind in $(awk '{ print $1 }' <<<"$listed" | uniq -d); do
  echo "$kind is listed more than once in $index"
  status=1
done

while read -r kind file; do
  if ! grep -q "^$kind " <<<"$listed"; then
    echo "$kind is declared in $file but missing from the kinds index in $index"
    status=1
  fi
done <<<"$declared"

while read -r kind file what; do
  decl=$(awk -v k="$kind" '$1 == k { print $2 }' <<<"$declared")
  if [ -z "$decl" ]; then
    echo "$kind is in the kinds index of $index but no longer declared in src/"
    status=1
  elif [ "${decl%.*}" != "src/${file%.*}" ]; then
    echo "$kind is listed under $file in $index but declared in $decl"
    status=1
  fi
  if [ "$what" = "-" ]; then
    echo "$kind has no line saying what it is in $index"
    status=1
  fi
done <<<"$listed"

if [ "$status" -eq 0 ]; then
  echo "the kinds index lists the $(wc -l <<<"$declared") declared kinds"
fi
exit "$status"
