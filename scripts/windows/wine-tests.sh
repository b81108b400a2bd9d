# The Windows build tested under Wine: the unit tests, a played puzzle, a window with music.
# Sourced by scripts/windows.sh, which sets the folders, the toolchain and the step messages.

# ---- tests under Wine -------------------------------------------------------------------------------

# Every run under Wine is driven by frames (a script's `wait N`) and ends when its script does;
# nothing here waits for a number of seconds. The time limits only guard against a hang, and are
# generous for a machine of two cores.
hang_guard=1800

passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    passed=$((passed + 1))
  else
    echo "FAIL: $what" >&2
    failed=$((failed + 1))
  fi
}

# The 64-bit loader itself: Debian's `wine` wrapper only picks it after looking for a 32-bit one.
wine64_bin() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else command -v wine64 || command -v wine; fi
}

start_wine() {
  if [ -f "$WINEPREFIX/system.reg" ] && [ -d "$WINEPREFIX/drive_c/users/$USER" ]; then return; fi
  begin "making the Wine prefix $WINEPREFIX for the user $USER"
  rm -rf "$WINEPREFIX"
  wineboot -i >"$deps/wineboot.log" 2>&1 || true
  wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] || { cat "$deps/wineboot.log"; exit 1; }
  done_in "the Wine prefix"
}

unit_tests() {
  begin "unit tests under Wine"
  local log=$out/unit_tests.log
  local status=0
  (cd "$out" && timeout "$hang_guard" "$wine" ./unit_tests.exe >"$log" 2>&1) || status=$?
  grep -E '^\[  (PASSED|FAILED)  \]|tests from .* test suites ran' "$log" || true
  check "the unit tests pass under Wine (log: $log)" test "$status" -eq 0
  done_in "the unit tests"
}

# The board's cells and its code from a dump line, as `tap X Y` lines for the cells the code
# colours: the script reads the code the way a child would (white: leave, yellow: colour).
taps_from_dump() {
  python3 - "$1" <<'PYTHON'
import json, re, sys
dump = json.loads(open(sys.argv[1]).readline())
code = [e for e in dump["entities"] if e["kind"] == "game_control"][0]["fields"]["tekstcode"]
cells = {e["fields"]["idd"]: e for e in dump["entities"] if e["kind"] == "vierkant"}
cell, inside = 1, False
for token in re.findall(r"\d+|[<>#]", code):
    if token == "<":
        inside = True
    elif token == ">":
        inside = False
    elif token != "#":
        for _ in range(int(token)):
            if inside:
                print("tap %d %d" % (cells[cell]["x"], cells[cell]["y"]))
            cell += 1
PYTHON
}

# dump_field FILE LINE PYTHON_EXPRESSION: a value from one line of a dump (d is the line).
dump_field() {
  python3 -c 'import json, sys
d = json.loads(open(sys.argv[1]).read().splitlines()[int(sys.argv[2])])
print(eval(sys.argv[3]))' "$@"
}

# is_png FILE WIDTH HEIGHT: a PNG file of that size.
is_png() {
  python3 -c 'import struct, sys
b = open(sys.argv[1], "rb").read(24)
ok = b[:8] == b"\x89PNG\r\n\x1a\n" and b[12:16] == b"IHDR"
sys.exit(0 if ok and struct.unpack(">II", b[16:24]) == (int(sys.argv[2]), int(sys.argv[3])) else 1)' "$@"
}

# The real game, headless under Wine as a player starts it (no --data-dir): the menu's surprise
# puzzle is read from a first run, and a second run with the same seed solves it and presses S.
game_test() {
  begin "blokkelo.exe under Wine"
  local run=$out/wine-test
  local ini=$WINEPREFIX/drive_c/users/$USER/AppData/Roaming/Blokkelo/blokkelo/blokkelo.ini
  rm -rf "$run" "$(dirname "$(dirname "$ini")")"
  mkdir -p "$run"
  local to_board='wait 230\ntap 1570 572\nwait 2\ndump\n'
  local game=(--headless --display 1920x1080 --seed 7)
  local status=0
  (cd "$run" && printf "$to_board" >look.txt &&
    timeout "$hang_guard" "$wine" "$out/Blokkelo/blokkelo.exe" "${game[@]}" --script look.txt \
      --dump look.jsonl --log look.log >look.out 2>&1) || status=$?
  check "the game runs headless under Wine" test $status -eq 0
  check "the menu's surprise button opens a board" \
    test "$(dump_field "$run/look.jsonl" 0 'd["screen"]')" = rm_game
  check "the settings file is made in $USER's AppData\\Roaming\\Blokkelo\\blokkelo" test -f "$ini"
  check "and nowhere else" test "$(find "$WINEPREFIX/drive_c/users" -name blokkelo.ini | wc -l)" -eq 1

  # The second run starts in a folder of the player's own, named in the player's language.
  local taps
  taps=$(taps_from_dump "$run/look.jsonl")
  { printf "$to_board"; echo "$taps"; printf 'wait 10\ndump\nkey s\nwait 2\n'; } >"$run/solve.txt"
  mkdir -p "$run/$USER"
  status=0
  (cd "$run/$USER" && timeout "$hang_guard" "$wine" "$out/Blokkelo/blokkelo.exe" "${game[@]}" \
    --script ../solve.txt --dump ../solve.jsonl --log ../solve.log >../solve.out 2>&1) ||
    status=$?
  check "the solving run ends well" test $status -eq 0
  check "the same seed gives the same puzzle" test \
    "$(dump_field "$run/solve.jsonl" 0 'd["entities"]')" = "$(dump_field "$run/look.jsonl" 0 'd["entities"]')"
  check "$(echo "$taps" | wc -l) taps solve the board: the log says Goed once" \
    test "$(tr -d '\r' <"$run/solve.log" | grep -cx Goed)" -eq 1
  check "the success popup is up" test \
    "$(dump_field "$run/solve.jsonl" 1 'len([e for e in d["entities"] if e["kind"] == "popup_gehaald"])')" = 1
  local shots=("$run/$USER"/Screens/*.png)
  check "S saves one picture in the working folder's Screens folder" test -f "${shots[0]}" -a ${#shots[@]} -eq 1
  check "and nowhere else" test "$(find "$run" -name '*.png' | wc -l)" -eq 1
  check "it is named after the date and time, day first" \
    bash -c '[[ $(basename "$1") =~ ^[0-9]{1,2}_[0-9]{1,2}_[0-9]{4}_[0-9]{1,2}_[0-9]{1,2}_[0-9]{1,2}\.png$ ]]' _ "${shots[0]}"
  check "it is a 1920 by 1080 PNG" is_png "${shots[0]}" 1920 1080
  done_in "the game under Wine"
}

# The game in a real window (on a virtual X display, through Wine's own window driver) with its
# music: SDL's disk audio driver writes what would be heard to a file, which must not be silent.
window_test() {
  begin "blokkelo.exe in a window under Wine, with music"
  local run=$out/wine-window
  rm -rf "$run"
  mkdir -p "$run"
  printf 'wait 240\nshot menu.png\nwait 60\n' >"$run/menu.txt"
  # Wine keeps its server and desktop a while after the headless runs, without a display: the
  # window must start with a fresh one that sees the X display. Every program of the headless
  # runs has ended, so the server is ended now rather than waited out.
  wineserver -k 2>/dev/null || true
  wineserver -w
  local status=0
  (cd "$run" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=music.raw \
    timeout "$hang_guard" xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$wine" "$out/Blokkelo/blokkelo.exe" --script menu.txt --log menu.log >menu.out 2>&1) ||
    status=$?
  check "the game runs in a window under Wine" test $status -eq 0
  check "the window's picture is a 1824 by 1026 PNG" is_png "$run/menu.png" 1824 1026
  # The disk driver writes sound as fast as it would be heard: the window's 300 frames, at 60
  # a second at most, give five seconds or more. From the first sound on (whatever silence the
  # device began with) the music must be loud enough to hear, for a quarter second at least.
  check "the Ogg Vorbis music plays (SDL_mixer and libvorbisfile)" python3 -c 'import array, math, sys
a = array.array("h", open(sys.argv[1], "rb").read())
start = next((i for i, x in enumerate(a) if abs(x) > 64), len(a))
a = a[start:]
sys.exit(0 if len(a) > 22050 and math.sqrt(sum(x * x for x in a) / len(a)) > 100 else 1)' "$run/music.raw"
  done_in "the window"
}

test_all() {
  wine=$(wine64_bin)
  # Many children's names hold a letter beyond ASCII: the player in Wine's own prefix is one of
  # them, so the game's folders are named so.
  export USER=Zoë LOGNAME=Zoë
  start_wine
  unit_tests
  game_test
  window_test
  echo "windows: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
