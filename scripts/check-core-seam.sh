#!/usr/bin/env bash
# The seam check: every file under src/ includes only the folders its layer may include, only the
# SDL backend and main.cpp include SDL, and no file declares ahead a class or struct that another
# folder defines. The rules are the layers table of docs/architecture.md, read from there.
#
#   check-core-seam.sh [ROOT]   ROOT holds src/ and docs/architecture.md (the repository unless
#                               given); exits 1 naming every file that breaks a rule.
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
doc=docs/architecture.md
[ -f "$doc" ] || { echo "no $doc under $root" >&2; exit 2; }
[ -d src ] || { echo "no src/ under $root" >&2; exit 2; }

problems=()
problem() { problems+=("$1"); }

# ---- the table ------------------------------------------------------------------------------
# A row: | `src/folder/` (or `src/file.cpp`) | `src/other/` ... | yes or no |
declare -A may_include sees_sdl
rows=()
while IFS='|' read -r _ folder deps sdl _; do
  folder=$(grep -o '`[^`]*`' <<<"$folder" | tr -d '`' || true)
  [ -n "$folder" ] || continue
  rows+=("$folder")
  may_include[$folder]=$(grep -o '`[^`]*`' <<<"$deps" | tr -d '`' | tr '\n' ' ' || true)
  sdl=$(tr -d ' ' <<<"$sdl")
  case "$sdl" in
    yes | no) sees_sdl[$folder]=$sdl ;;
    *) problem "the layers table: $folder says '$sdl' for SDL, not yes or no" ;;
  esac
done < <(sed -n '/<!-- layers table begin/,/<!-- layers table end/p' "$doc" | grep '^| `src/')
if [ "${#rows[@]}" -eq 0 ]; then
  echo "$doc has no layers table between its '<!-- layers table begin' and 'end' marks" >&2
  exit 2
fi

for folder in "${rows[@]}"; do
  for dep in ${may_include[$folder]}; do
    [ -n "${sees_sdl[$dep]+set}" ] || problem "the layers table: $folder may include $dep, which has no row"
  done
done

# The table may make no cycle: take away, again and again, the rows whose folders include only
# rows already taken away; whatever is left includes itself through the others.
declare -A placed
left=("${rows[@]}")
while [ "${#left[@]}" -gt 0 ]; do
  still=()
  for folder in "${left[@]}"; do
    ready=1
    for dep in ${may_include[$folder]}; do
      [ "$dep" = "$folder" ] || [ -n "${placed[$dep]+set}" ] || [ -z "${sees_sdl[$dep]+set}" ] || ready=0
    done
    if [ "$ready" = 1 ]; then placed[$folder]=1; else still+=("$folder"); fi
  done
  if [ "${#still[@]}" -eq "${#left[@]}" ]; then
    problem "the layers table makes a cycle among: ${still[*]}"
    break
  fi
  left=("${still[@]+"${still[@]}"}")
done

# The row a path under src/ belongs to: its own row, or the longest folder row that holds it.
row_of() {
  local path=$1 best="" folder
  for folder in "${rows[@]}"; do
    if [ "$path" = "$folder" ]; then
      echo "$folder"
      return
    fi
    case "$folder" in */) ;; *) continue ;; esac
    if [[ "$path" == "$folder"* ]] && [ "${#folder}" -gt "${#best}" ]; then best=$folder; fi
  done
  echo "$best"
}

allows() {  # allows FROM TO
  [ "$1" = "$2" ] && return 0
  local dep
  for dep in ${may_include[$1]}; do [ "$dep" = "$2" ] && return 0; done
  return 1
}

# ---- the files ------------------------------------------------------------------------------
mapfile -t files < <(find src -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) | sort)
declare -A row_of_file
for f in "${files[@]}"; do
  r=$(row_of "$f")
  if [ -z "$r" ]; then
    problem "$f: no row of the layers table holds it"
  else
    row_of_file[$f]=$r
  fi
done

# Includes: "a/b.hpp" is src/a/b.hpp (the core's one include folder); a name without a folder,
# or one that starts with "./" or "../", is beside the including file. SDL's headers are
# <SDL...> or "SDL...".
while IFS=: read -r f line text; do
  from=${row_of_file[$f]:-}
  [ -n "$from" ] || continue
  if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*[\<\"]SDL ]]; then
    [ "${sees_sdl[$from]}" = yes ] || problem "$f:$line includes SDL, which $from may not see"
    continue
  fi
  [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
  name=${BASH_REMATCH[1]}
  if [[ "$name" == */* && "$name" != ./* && "$name" != ../* ]]; then
    target="src/$name"
  else
    target="$(dirname "$f")/$name"
  fi
  [[ "$target" != *..* ]] || target=$(realpath -m --relative-to=. "$target")
  to=$(row_of "$target")
  [ -n "$to" ] || continue
  allows "$from" "$to" || problem "$f:$line includes $name: $from may not include $to"
done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "${files[@]}" /dev/null || true)

# Where each class and struct is defined (with a body or a base, qualified names included).
declare -A defined_in
while IFS=: read -r f _ text; do
  [[ "$text" =~ (class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*::)*([A-Za-z_][A-Za-z0-9_]*)([[:space:]]+final)?[[:space:]]*(\{|:[^:]|:$) ]] || continue
  name=${BASH_REMATCH[3]}
  r=${row_of_file[$f]:-}
  [ -n "$r" ] || continue
  case " ${defined_in[$name]:-} " in *" $r "*) ;; *) defined_in[$name]+="$r " ;; esac
done < <(grep -nE '^[[:space:]]*(template[[:space:]]*<[^>]*>[[:space:]]*)?(class|struct)[[:space:]]' \
  "${files[@]}" /dev/null || true)

# A declaration ahead of a class another folder defines depends on that folder as an include
# does, but the include graph cannot show it.
while IFS=: read -r f line text; do
  [[ "$text" =~ (class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*\; ]] || continue
  name=${BASH_REMATCH[2]}
  r=${row_of_file[$f]:-}
  owners=${defined_in[$name]:-}
  [ -n "$r" ] && [ -n "$owners" ] || continue
  case " $owners " in *" $r "*) continue ;; esac
  problem "$f:$line declares $name ahead, which ${owners% } defines: include its header, or let $r own an interface for it"
done < <(grep -nE '^[[:space:]]*(class|struct)[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*;' \
  "${files[@]}" /dev/null || true)

if [ "${#problems[@]}" -gt 0 ]; then
  echo "the layers of $doc do not hold:"
  printf '  %s\n' "${problems[@]}"
  exit 1
fi
echo "the layers hold: ${#files[@]} files in ${#rows[@]} layers; the core includes no SDL"
