#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root, checks its files and the hardening of
# its binary, has lintian, appstreamcli and desktop-file-validate look at it, plays puzzle 1, and
# opens the game's window on a virtual X display to see its icon.
#
#   scripts/test-package.sh BUILD_DIR
#
# The unpacked game is run headless from a folder outside the build tree: it must find its art
# from where it is installed and the Andika font from the fonts-sil-andika package, reach the
# menu, open the first puzzle and colour it to solved. The screenshot of the solved board is kept
# as BUILD_DIR/package-test-solved.png.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
  echo "usage: $0 BUILD_DIR   (a configured build folder of the game)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
ok() { echo "ok: $*"; }
# check WHAT_PASSED WHAT_FAILED COMMAND...: runs the command and reports either way.
check() {
  local good=$1 bad=$2
  shift 2
  if "$@"; then ok "$good"; else fail "$bad"; fi
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/blokkelo-package.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# ---- the package --------------------------------------------------------------------------------
echo "== building the package in $build"
if ! cmake --build "$build" --target package >"$tmp/cpack.txt" 2>&1; then
  cat "$tmp/cpack.txt" >&2
  echo "FAIL: the package did not build" >&2
  exit 1
fi
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$tmp/cpack.txt" | tail -n 1)
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  cat "$tmp/cpack.txt" >&2
  echo "FAIL: cpack named no .deb it made" >&2
  exit 1
fi
ok "package $deb"

root="$tmp/root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"

depends=$(dpkg-deb -f "$deb" Depends)
for p in fonts-sil-andika libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 \
  libsdl2-mixer-2.0-0 libstdc++6; do
  if [[ ", $depends," == *", $p"[\ ,]* ]]; then ok "depends on $p"; else fail "Depends lacks $p: $depends"; fi
done
check "section games" "section is not games" [ "$(dpkg-deb -f "$deb" Section)" = games ]

# ---- the files ----------------------------------------------------------------------------------
binary=""
for b in "$root/usr/bin/blokkelo" "$root/usr/games/blokkelo"; do
  [ -f "$b" ] && binary="$b"
done
if [ -n "$binary" ] && [ -x "$binary" ]; then ok "binary ${binary#"$root"}"; else fail "no executable usr/bin/blokkelo or usr/games/blokkelo"; fi

# Only the game is packaged: no tests, tools or benchmarks beside it.
others=$(find "$root/usr" -type f \( -path '*/bin/*' -o -path '*/games/*' \) ! -name blokkelo)
check "no other programs" "other programs packaged: $others" [ -z "$others" ]

share="$root/usr/share/blokkelo"
for kind in sprites:svg music:ogg sounds:ogg; do
  folder=${kind%%:*}
  ext=${kind##*:}
  expected=0
  for f in "$source_dir/assets/$folder"/*."$ext"; do
    [ -e "$f" ] || continue
    expected=$((expected + 1))
    cmp -s "$f" "$share/$folder/$(basename "$f")" || fail "missing or changed: usr/share/blokkelo/$folder/$(basename "$f")"
  done
  found=$(find "$share/$folder" -maxdepth 1 -name "*.$ext" 2>/dev/null | wc -l)
  if [ "$expected" -gt 0 ] && [ "$found" -eq "$expected" ]; then
    ok "$found $folder files"
  else
    fail "usr/share/blokkelo/$folder holds $found .$ext files, the source $expected"
  fi
done

if find "$root" -iname '*.ttf' | grep -q .; then fail "the package carries a font of its own"; else ok "no bundled font"; fi
for f in Andika-Regular.ttf Andika-Bold.ttf; do
  [ -f "/usr/share/fonts/truetype/andika/$f" ] || fail "/usr/share/fonts/truetype/andika/$f missing: install fonts-sil-andika"
done

desktop="$root/usr/share/applications/blokkelo.desktop"
if [ -f "$desktop" ]; then
  grep -qx 'Exec=blokkelo' "$desktop" || fail "the desktop entry does not run blokkelo"
  grep -qx 'Icon=blokkelo' "$desktop" || fail "the desktop entry does not name the blokkelo icon"
  grep -qx 'Categories=Game;KidsGame;LogicGame;' "$desktop" || fail "the desktop entry's categories"
  # Every remark counts, hints too: one says the entry would show in two menus.
  if ! command -v desktop-file-validate >/dev/null 2>&1; then
    fail "desktop-file-validate is not installed (apt-get install desktop-file-utils)"
  elif out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
    ok "desktop-file-validate has nothing to say"
  else
    fail "desktop-file-validate: $out"
  fi
else
  fail "no usr/share/applications/blokkelo.desktop"
fi

icon="$root/usr/share/icons/hicolor/scalable/apps/blokkelo.svg"
if [ -f "$icon" ] && grep -q '<svg' "$icon"; then ok "icon"; else fail "no SVG icon at usr/share/icons/hicolor/scalable/apps/blokkelo.svg"; fi

# png_size FILE: "W H" of a PNG file, or nothing when it is not one.
png_size() {
  [ -f "$1" ] && [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ] || return 0
  local w h
  w=$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')
  h=$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')
  echo "$w $h"
}
for size in 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/blokkelo.png"
  got=$(png_size "$png")
  check "icon ${size}x${size}" "usr/share/icons/hicolor/${size}x${size}/apps/blokkelo.png is '${got:-not a PNG}', not a ${size} by ${size} PNG" \
    [ "$got" = "$size $size" ]
done

# ---- what a distribution reads: version, changelog, copyright, manual page, metadata -----------
version=$(dpkg-deb -f "$deb" Version)
changelog="$root/usr/share/doc/blokkelo/changelog.gz"
if [ -f "$changelog" ] && head_line=$(gzip -dc "$changelog" | head -n 1); then
  check "changelog's newest entry is $version" "the changelog's newest entry is '$head_line', not version $version" \
    [ "${head_line%%) *})" = "blokkelo ($version)" ]
else
  fail "no usr/share/doc/blokkelo/changelog.gz"
fi
copyright="$root/usr/share/doc/blokkelo/copyright"
if [ -f "$copyright" ] && head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$'; then
  ok "machine-readable copyright file"
else
  fail "no machine-readable usr/share/doc/blokkelo/copyright"
fi

# The manual page renders without a complaint from man or groff, and describes exactly the
# options the program's --help lists (and --help's -h).
manpage="$root/usr/share/man/man6/blokkelo.6.gz"
if [ -f "$manpage" ] && [ -n "$binary" ]; then
  man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>&1 >/dev/null)
  check "manual page renders cleanly" "man --warnings: $man_warnings" [ -z "$man_warnings" ]
  man_options=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manpage" 2>/dev/null | col -bx |
    sed -n '/^OPTIONS$/,/^[A-Z]/p' | grep -oE '^ {7}-[-a-z]+(, -[-a-z]+)?' | grep -oE -- '-[-a-z]+' | sort | tr '\n' ' ')
  help_options=$({ "$binary" --help | grep -oE -- '\[--[a-z-]+' | tr -d '['; echo -h; } | sort | tr '\n' ' ')
  check "manual page's options are --help's" "the manual page describes '$man_options', --help lists '$help_options'" \
    [ "$man_options" = "$help_options" ]
else
  fail "no usr/share/man/man6/blokkelo.6.gz"
fi

# The AppStream metadata, with the desktop entry and icons it names, checked as a software centre
# would read the installed tree: every remark but the pedantic ones is a failure. The one remark
# let through is that the validator does not know the top-level domain "example" of the
# identifier, which is the maintainer's address's own domain.
metainfo_dir="$root/usr/share/metainfo"
metainfo=$(find "$metainfo_dir" -name '*.metainfo.xml' 2>/dev/null)
if [ -z "$metainfo" ] || [ "$(wc -l <<<"$metainfo")" -ne 1 ]; then
  fail "usr/share/metainfo holds '${metainfo}', not one .metainfo.xml"
elif ! command -v appstreamcli >/dev/null 2>&1; then
  fail "appstreamcli is not installed (apt-get install appstream)"
else
  if as_out=$(appstreamcli validate-tree --no-net --strict --override=cid-maybe-not-rdns=pedantic "$root" 2>&1); then
    ok "appstreamcli validate-tree --no-net --strict"
  else
    fail "appstreamcli validate-tree: $as_out"
  fi
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
  check "metadata named after its id $id" "$(basename "$metainfo") is not named after its id '$id'" \
    [ "$(basename "$metainfo")" = "$id.metainfo.xml" ]
  newest=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
  check "metadata's newest release is $version" "the metadata's newest release is '$newest', not $version" \
    [ "$newest" = "$version" ]
  grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "the metadata has no OARS content rating"
  # Each screenshot it names is one the build played: a PNG of the size it states.
  shots=0
  while IFS='|' read -r w h url; do
    shots=$((shots + 1))
    made="$build/package/screenshots/$(basename "$url")"
    got=$(png_size "$made")
    [ "$got" = "$w $h" ] || fail "screenshot $url: the build's $made is '${got:-missing}', not $w by $h"
  done < <(sed -n 's:.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*:\1|\2|\3:p' "$metainfo")
  check "$shots screenshots the build made" "the metadata names no screenshot" [ "$shots" -gt 0 ]
  shots_dump="$build/package/screenshots-dump.jsonl"
  check "the last screenshot shows the well-done popup" "the build's screenshot run ended without the well-done popup ($shots_dump)" \
    grep -q '"kind":"popup_gehaald"' <(tail -n 1 "$shots_dump" 2>/dev/null)
fi

# lintian on the .deb: no error and no warning (the informational tags are shown, not counted).
if ! command -v lintian >/dev/null 2>&1; then
  fail "lintian is not installed (apt-get install lintian)"
else
  lintian_status=0
  lintian_out=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
  lintian_out=$(grep -v '^running with root privileges is not recommended!$' <<<"$lintian_out" || true)
  if [ "$lintian_status" -eq 0 ] && ! grep -qE '^[EW]: ' <<<"$lintian_out"; then
    ok "lintian: no error, no warning ($(grep -c '^[IP]: ' <<<"$lintian_out" || true) informational)"
    if [ -n "$lintian_out" ]; then sed 's/^/    /' <<<"$lintian_out"; fi
  else
    fail "lintian (status $lintian_status):"
    sed 's/^/    /' <<<"$lintian_out" >&2
  fi
fi

bad_modes=$(find "$root" \( -type d ! -perm 755 \) -o \( -type f ! -perm 644 ! -path "${binary:-/none}" \))
check "file modes" "unexpected modes: $bad_modes" [ -z "$bad_modes" ]

if [ -z "$binary" ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi

# ---- hardening ----------------------------------------------------------------------------------
# The packaged (stripped) binary as Debian's hardening-check sees it: a position-independent
# executable with a stack protector, fortified libc calls, read-only relocations bound at
# start-up, stack-clash probes and control-flow protection. Every line must say yes, with two
# answers the tool cannot give on every system, each then shown from the machine code instead:
# - It knows one shape of stack-clash probing loop, not the one GCC 12 makes, and says "unknown".
#   The probes themselves (the stack pointer moved down one page, then that page written) come
#   only from -fstack-clash-protection.
# - A binary carries the control-flow (IBT, SHSTK) note only if every object linked into it does,
#   the C library's start files too, and Debian 12's are built without it. Where they lack it,
#   the game's own code must be full of the landing pads -fcf-protection puts at each function a
#   call may jump to; a build without the flag has only the two of the compiler's start files.
harden_names=("Position Independent Executable" "Stack protected" "Fortify Source functions"
  "Read-only relocations" "Immediate binding" "Stack clash protection" "Control flow integrity")
# start_files_have_cet: whether the compiler that built the game links start files that all carry
# the IBT and SHSTK note.
start_files_have_cet() {
  local cxx f path
  cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
  for f in Scrt1.o crti.o crtn.o; do
    path=$("${cxx:-c++}" -print-file-name="$f")
    readelf -n "$path" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' || return 1
  done
}
if ! command -v hardening-check >/dev/null 2>&1; then
  fail "hardening-check is not installed (it comes with devscripts: apt-get install --no-install-recommends devscripts)"
else
  hc_out=$(hardening-check "$binary" 2>&1) || true
  disasm=$(objdump -d --no-show-raw-insn -M intel "$binary")
  probes=$(awk '/\tsub +rsp,0x1000$/ { page = 1; next }
    page && /\t(or|mov) +QWORD PTR \[rsp\],0x0$/ { n++ } { page = 0 } END { print n + 0 }' <<<"$disasm")
  landing_pads=$(grep -c $'\tendbr64' <<<"$disasm" || true)
  hc_bad=""
  hc_notes=""
  for name in "${harden_names[@]}"; do
    grep -q "^ $name: " <<<"$hc_out" || hc_bad+="${hc_bad:+; }$name: not reported"
  done
  while IFS= read -r line; do
    case "$line" in
      *": yes"*) ;;
      " Stack clash protection: unknown"*)
        if [ "$probes" -gt 0 ]; then
          hc_notes+="${hc_notes:+; }stack clash: $probes probed stack frames"
        else
          hc_bad+="${hc_bad:+; }stack clash: no stack probes in the code"
        fi
        ;;
      " Control flow integrity: no"*)
        if start_files_have_cet; then
          hc_bad+="${hc_bad:+; }control flow: the start files carry the note, the game does not"
        elif [ "$landing_pads" -ge 100 ]; then
          hc_notes+="${hc_notes:+; }control flow: $landing_pads landing pads, no note as the C start files lack it"
        else
          hc_bad+="${hc_bad:+; }control flow: only $landing_pads landing pads in the code"
        fi
        ;;
      *) hc_bad+="${hc_bad:+; }${line# }" ;;
    esac
  done < <(sed -n '2,$p' <<<"$hc_out")
  if [ -z "$hc_bad" ]; then
    ok "hardening-check${hc_notes:+ ($hc_notes)}"
  else
    fail "the packaged binary is not hardened: $hc_bad"
    printf '%s\n' "$hc_out" | sed 's/^/    /' >&2
  fi
fi

# ---- playing puzzle 1 ---------------------------------------------------------------------------
# Through the splashes to the menu, its first button to the strip of puzzles, the first tile to
# the board. Puzzle 1's picture, row by row from the top, is the catalogue's first.
mapfile -t key < <(grep -oE '"[.#]{12}"' "$source_dir/src/puzzle/catalogue.cpp" | head -n 9 | tr -d '"')
[ "${#key[@]}" -eq 9 ] || fail "src/puzzle/catalogue.cpp: no picture of nine rows for puzzle 1"
shot="$tmp/solved.png"
{
  printf 'wait 230\ndump\ntap 960 572\nwait 2\ndump\ntap 300 540\nwait 2\ndump\n'
  # On a 1920 by 1080 display the cell in row j, column i is centred at (615 + 110 i, 105 + 110 j).
  for j in "${!key[@]}"; do
    row=${key[$j]}
    for ((i = 0; i < ${#row}; i++)); do
      [ "${row:$i:1}" = '#' ] && printf 'tap %d %d\n' $((615 + 110 * i)) $((105 + 110 * j))
    done
  done
  printf 'wait 20\ndump\nshot %s\n' "$shot"
} >"$tmp/script.txt"

mkdir -p "$tmp/elsewhere"
status=0
(cd "$tmp/elsewhere" && timeout 300 "$binary" --headless --display 1920x1080 \
  --data-dir "$tmp/data" --log "$tmp/log" --script "$tmp/script.txt") \
  >"$tmp/dump.jsonl" 2>"$tmp/stderr.txt" || status=$?
if [ "$status" -eq 0 ]; then ok "the game ran its script"; else fail "the game stopped with status $status: $(cat "$tmp/stderr.txt")"; fi

# Anything the game could not load (art, font) it reports on standard error.
if grep -q 'cannot' "$tmp/stderr.txt"; then
  fail "the installed game could not load all it needs:"
  sed 's/^/    /' "$tmp/stderr.txt" >&2
else
  ok "art and fonts loaded"
fi

screens=$(grep -o '"screen":"[^"]*"' "$tmp/dump.jsonl" | cut -d'"' -f4 | tr '\n' ' ' || true)
check "menu, puzzles, board" "screens on the way were '$screens', not 'rm_menu rm_menu2 rm_game rm_game'" \
  [ "$screens" = "rm_menu rm_menu2 rm_game rm_game " ]
dump_has() { sed -n "$1p" "$tmp/dump.jsonl" | grep -qF "$2"; }
check "the board plays puzzle 1" "the board does not play puzzle 1" dump_has 3 '"code":1,'
check "the well-done popup is up" "no well-done popup after the taps" \
  dump_has 4 '"kind":"popup_gehaald"'

# The game logs "Goed" once when a board is solved.
if [ -f "$tmp/log" ] && [ "$(grep -cx 'Goed' "$tmp/log")" -eq 1 ]; then ok "log says Goed"; else fail "the log holds no single 'Goed' line"; fi

# The screenshot: a PNG of the whole 1920 by 1080 display.
if [ -f "$shot" ] && [ "$(od -An -tx1 -N8 "$shot" | tr -d ' \n')" = 89504e470d0a1a0a ] &&
  [ "$(od -An -tu1 -j16 -N8 "$shot" | tr -s ' ' | sed 's/^ //')" = "0 0 7 128 0 0 4 56" ]; then
  cp "$shot" "$build/package-test-solved.png"
  ok "screenshot $build/package-test-solved.png"
else
  fail "no 1920x1080 PNG screenshot"
fi

# ---- the window's icon -----------------------------------------------------------------------------
# The installed game opens its window on a virtual X display (Xvfb): the window must carry the
# game's icon as X desktops read it (_NET_WM_ICON, width, height, then ARGB pixels row by row),
# 128 pixels a side, with the tile's see-through corner, its blue edge, and the heart's red and
# the white of a blank square where the art puts them.
window_icon_check() {
  local display_file="$tmp/x-display" xvfb_pid game_pid display="" waited=0 cmd to_game w icon values
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" 2>"$tmp/xvfb.txt" &
  xvfb_pid=$!
  # Xvfb writes its display's number once it takes connections.
  while [ -z "$display" ] && [ "$waited" -lt 300 ] && kill -0 "$xvfb_pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    display=$(head -n 1 "$display_file" 2>/dev/null || true)
  done
  if [ -z "$display" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    fail "Xvfb did not start: $(cat "$tmp/xvfb.txt")"
    return
  fi
  # The game plays ten frames in its window, answers a dump, and waits for its next command
  # while the window is looked at; closing its input ends it.
  cmd="$tmp/window-commands"
  mkfifo "$cmd"
  (cd "$tmp/elsewhere" && DISPLAY=":$display" SDL_AUDIODRIVER=dummy exec timeout 300 "$binary" \
    --data-dir "$tmp/window-data" --script - <"$cmd" >"$tmp/window-dump.jsonl" 2>"$tmp/window-stderr.txt") &
  game_pid=$!
  # Opened for reading and writing, so that opening it never waits for the game.
  exec {to_game}<>"$cmd"
  printf 'wait 10\ndump\n' >&"$to_game"
  waited=0
  while ! grep -q '"frame"' "$tmp/window-dump.jsonl" 2>/dev/null && [ "$waited" -lt 600 ] &&
    kill -0 "$game_pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
  done
  icon=$(DISPLAY=":$display" xprop -name Blokkelo -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>&1 || true)
  exec {to_game}>&-
  wait "$game_pid" || fail "the game in a window stopped with status $?: $(cat "$tmp/window-stderr.txt")"
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true

  IFS=', ' read -r -a values <<<"${icon#_NET_WM_ICON = }"
  if [ "${#values[@]}" -lt 2 ] || [[ ! "${values[0]}" =~ ^[0-9]+$ ]]; then
    fail "the window has no icon: xprop says '$icon'"
    return
  fi
  w=${values[0]}
  if [ "$w" -ne 128 ] || [ "${values[1]}" -ne 128 ] || [ "${#values[@]}" -ne $((2 + 128 * 128)) ]; then
    fail "the window's icon is ${values[0]} by ${values[1]} with $((${#values[@]} - 2)) pixels, not 128 by 128"
    return
  fi
  # pixel X Y: "A R G B" of the icon's pixel at (X, Y) in the art's 256-unit drawing.
  pixel() {
    local v=${values[$((2 + ($2 / 2) * w + $1 / 2))]}
    echo "$(((v >> 24) & 255)) $(((v >> 16) & 255)) $(((v >> 8) & 255)) $((v & 255))"
  }
  local a r g b bad=""
  read -r a r g b <<<"$(pixel 1 1)"
  [ "$a" -eq 0 ] || bad+=" corner not see-through ($a $r $g $b);"
  read -r a r g b <<<"$(pixel 13 128)"
  [ "$a" -eq 255 ] && [ "$b" -gt $((r + 80)) ] || bad+=" edge not blue ($a $r $g $b);"
  read -r a r g b <<<"$(pixel 72 61)"
  [ "$r" -gt 220 ] && [ "$g" -lt 150 ] && [ "$b" -lt 120 ] || bad+=" heart not red ($a $r $g $b);"
  read -r a r g b <<<"$(pixel 44 61)"
  [ "$r" -gt 220 ] && [ "$g" -gt 220 ] && [ "$b" -gt 220 ] || bad+=" blank square not white ($a $r $g $b);"
  if [ -z "$bad" ]; then ok "the window's icon is the game's, 128 by 128 (X display :$display)"; else fail "the window's icon:$bad"; fi
}
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xprop >/dev/null 2>&1; then
  fail "Xvfb and xprop are not installed (apt-get install xvfb x11-utils)"
else
  window_icon_check
fi

# ---- sizes ---------------------------------------------------------------------------------------
deb_bytes=$(stat -c %s "$deb")
root_kib=$(du -sk "$root" | cut -f1)
root_bytes=$(du -sb "$root" | cut -f1)
echo "== package size:   $deb_bytes bytes ($((deb_bytes / 1024)) KiB)  $(basename "$deb")"
echo "== installed size: $root_kib KiB on disk ($root_bytes bytes of files)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "== all package checks passed"
