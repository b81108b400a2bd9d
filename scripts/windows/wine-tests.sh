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
  if ! [ -f "$WINEPREFIX/system.reg" ] || ! [ -d "$WINEPREFIX/drive_c/users/$USER" ]; then
    begin "making the Wine prefix $WINEPREFIX for the user $USER"
    rm -rf "$WINEPREFIX"
    wineboot -i >"$deps/wineboot.log" 2>&1 || true
    wineserver -w
    [ -f "$WINEPREFIX/system.reg" ] || { cat "$deps/wineboot.log"; exit 1; }
    done_in "the Wine prefix"
  fi
  # Wine links the user's Desktop, Documents and the like to this machine's home folder: what
  # the installer puts on the desktop must stay inside the prefix, in folders of its own.
  local folder
  for folder in "$WINEPREFIX/drive_c/users/$USER"/*; do
    if [ -L "$folder" ]; then rm "$folder" && mkdir "$folder"; fi
  done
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

# ---- the program's resources and its console ---------------------------------------------------------

# The version this build was made as.
build_version() { sed -n 's/^!define BLOKKELO_VERSION "\(.*\)"$/\1/p' "$out/windows/version.nsh"; }

# The icon and the version Windows shows for blokkelo.exe, read back from the program itself.
resources_test() {
  begin "blokkelo.exe's icon, version and kind"
  local exe=$out/Blokkelo/blokkelo.exe scratch=$out/resources
  rm -rf "$scratch"
  mkdir -p "$scratch"
  check "blokkelo.exe is a desktop program: a double-click opens no console window" \
    bash -c '$1 -p "$2" | grep -q "^Subsystem.*(Windows GUI)"' _ "$host-objdump" "$exe"
  wrestool --extract --type=group_icon "$exe" >"$scratch/blokkelo.ico" 2>/dev/null || true
  check "its icon holds 16, 32, 48 and 256 pixel pictures" test \
    "$(icotool --list "$scratch/blokkelo.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\) --height=\1 .*/\1/p' | sort -n | tr '\n' ' ')" = "16 32 48 256 "
  local version
  version=$(build_version)
  wrestool --extract --raw --type=version "$exe" >"$scratch/version.res" 2>/dev/null || true
  check "it holds one version resource" test "$(wrestool --list --type=version "$exe" | wc -l)" -eq 1
  check "which names the product, its version and what it is" python3 - "$scratch/version.res" "$version" <<'PYTHON'
import sys
text = open(sys.argv[1], "rb").read().decode("utf-16-le", "replace")
want = {"ProductName": "Blokkelo", "ProductVersion": sys.argv[2], "FileVersion": sys.argv[2],
        "FileDescription": "Blokkelo", "OriginalFilename": "blokkelo.exe"}
# Each string is its key, padding to a 4-byte boundary, then its value, each ended by a NUL.
found = {}
for key in want:
    at = text.find(key + "\0")
    if at >= 0:
        value = text[at + len(key):].lstrip("\0").split("\0")[0]
        found[key] = value
print("   ", found)
sys.exit(0 if found == want else 1)
PYTHON
  done_in "the resources"
}

# A console's output as text: Wine's console draws spaces as cursor moves, and colours and
# cursor changes as escape sequences.
console_text() {
  python3 -c 'import re, sys
t = sys.stdin.buffer.read().decode("utf-8", "replace")
t = re.sub(r"\x1b\[K\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), t)
t = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", t).replace("\r", "")
sys.stdout.write(t)'
}

# from_console ARGUMENT...: blokkelo.exe started from a console program in a console of Wine's
# own on a pseudo-terminal, as from a command prompt: with none of its standard handles
# (from_prompt.exe starts it so). What the console shows comes out as plain text.
from_console() {
  local line="$wine $out/from_prompt.exe $out/Blokkelo/blokkelo.exe" a
  for a in "$@"; do line+=" $a"; done
  (cd "$out" && timeout "$hang_guard" script -qec "$line" /dev/null </dev/null | console_text)
}

console_test() {
  begin "blokkelo.exe's output in the console it was started from"
  local version help refused
  version=$(from_console --version)
  check "--version prints in the console: $(echo "$version" | sed '/^$/d')" \
    test "$(echo "$version" | sed '/^$/d')" = "blokkelo $(build_version)"
  help=$(from_console --help)
  check "--help prints the usage in the console" \
    bash -c '[[ $1 == "usage: blokkelo "* && $1 == *--version* ]]' _ "$help"
  refused=$(from_console --colour-me-blue || true)
  check "a refused option says why in the console" \
    test "$(echo "$refused" | sed '/^$/d')" = "blokkelo: unknown option '--colour-me-blue'"
  # Sent to a file, the output stays there.
  (cd "$out" && "$wine" ./Blokkelo/blokkelo.exe --version >version.txt 2>&1) || true
  check "sent to a file, --version is written there" test \
    "$(tr -d '\r' <"$out/version.txt")" = "$(echo "$version" | sed '/^$/d')"
  done_in "the console"
}

# ---- the installer -----------------------------------------------------------------------------------

# lnk_field FILE FIELD: a shortcut's target path or working folder (FIELD: target, folder).
lnk_field() {
  python3 - "$@" <<'PYTHON'
import struct, sys
b = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", b, 0x14)[0]
at = 0x4C
if flags & 0x1:  # an item list first
    at += 2 + struct.unpack_from("<H", b, at)[0]
target = ""
if flags & 0x2:  # where the target is: its path, in the system's code page and in UTF-16
    size, header = struct.unpack_from("<II", b, at)
    local = struct.unpack_from("<I", b, at + 16)[0]
    if header >= 0x24:
        wide = struct.unpack_from("<I", b, at + 28)[0]
        target = b[at + wide:].decode("utf-16-le").split("\0")[0]
    else:
        target = b[at + local:].split(b"\0")[0].decode("cp1252")
    at += size
strings = {}
for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"),
                  (0x40, "icon")):
    if flags & bit:
        n = struct.unpack_from("<H", b, at)[0]
        strings[name] = b[at + 2:at + 2 + 2 * n].decode("utf-16-le").rstrip("\0")
        at += 2 + 2 * n
print(target if sys.argv[2] == "target" else strings.get(sys.argv[2], ""))
PYTHON
}

# reg_value NAME: a value of the game's entry in the user's Apps list: a text as it is, a
# number in decimal. Read from the key exported as a .reg file (UTF-16, so that the user's name
# comes out whole); nothing when there is no such key or value.
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Blokkelo'
reg_value() {
  local file=$out/installer/key.reg
  rm -f "$file"
  "$wine" reg export "$uninstall_key" "$(winepath_of "$file")" /y >/dev/null 2>&1 || return 0
  python3 - "$file" "$1" <<'PYTHON'
import re, sys
text = open(sys.argv[1], "rb").read().decode("utf-16")
for line in text.splitlines():
    m = re.match(r'^"((?:[^"\\]|\\.)*)"=(.*)$', line)
    if not m or m.group(1) != sys.argv[2]:
        continue
    value = m.group(2)
    if value.startswith("dword:"):
        print(int(value[6:], 16))
    elif value.startswith('"'):
        print(re.sub(r"\\(.)", r"\1", value[1:-1]))
PYTHON
}

# The Windows path of a file of this machine, as Wine sees it (drive Z: is the root).
winepath_of() { echo "Z:${1//\//\\}"; }

# The installer under Wine, as a parent would use it, silently: it installs for the user alone,
# in the user's own programs folder, with a Start menu entry and an entry in the Apps list; the
# installed game plays; a second install asked for a desktop shortcut adds one; the uninstaller
# takes away all it put there and leaves the player's settings.
installer_test() {
  begin "the installer under Wine"
  local setup=$out/Blokkelo-windows-setup.exe user=$WINEPREFIX/drive_c/users/$USER
  local win_user="C:\\users\\$USER"
  local installed=$user/AppData/Local/Programs/Blokkelo
  local win_installed="$win_user\\AppData\\Local\\Programs\\Blokkelo"
  local menu="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  local desktop=$user/Desktop
  local ini=$user/AppData/Roaming/Blokkelo/blokkelo/blokkelo.ini
  local run=$out/wine-installed
  # What an earlier run of this test may have left.
  rm -rf "$installed" "$menu/Blokkelo.lnk" "$desktop/Blokkelo.lnk" "$run"
  "$wine" reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
  mkdir -p "$run"
  check "the player's settings are there before the install (from the played puzzle)" test -f "$ini"
  local settings_before
  settings_before=$(cat "$ini" 2>/dev/null)

  local status=0
  timeout "$hang_guard" "$wine" "$setup" /S >"$run/install.out" 2>&1 || status=$?
  # The installer's work is done when every program of the prefix has ended.
  wineserver -w
  check "the silent install ends well" test $status -eq 0
  check "it puts the game in the user's own programs folder, every file as built" \
    bash -c 'diff -rq "$1" "$2" | grep -v "^Only in $2: uninstall.exe$" | { ! grep .; }' _ \
    "$out/Blokkelo" "$installed"
  check "with its uninstaller" test -f "$installed/uninstall.exe"
  local found
  found=$(cd "$menu" 2>/dev/null && ls -1 | tr '\n' ' ')
  say "the Start menu folder (Programs) lists: $found"
  check "a Start menu entry Blokkelo.lnk" test -f "$menu/Blokkelo.lnk"
  check "that starts the installed blokkelo.exe" test \
    "$(lnk_field "$menu/Blokkelo.lnk" target)" = "$win_installed\\blokkelo.exe"
  check "in the game's folder" test "$(lnk_field "$menu/Blokkelo.lnk" folder)" = "$win_installed"
  check "no desktop shortcut unless asked for" test ! -e "$desktop/Blokkelo.lnk"
  check "nothing outside the user's folders (no administrator rights used)" \
    test -z "$(find "$WINEPREFIX/drive_c/Program Files" "$WINEPREFIX/drive_c/ProgramData" -iname '*blokkelo*' 2>/dev/null)"

  local version
  version=$(build_version)
  check "the Apps list names Blokkelo" test "$(reg_value DisplayName)" = Blokkelo
  check "with its version $version" test "$(reg_value DisplayVersion)" = "$version"
  check "its publisher" test "$(reg_value Publisher)" = "Blokkelo developers"
  check "its icon" test "$(reg_value DisplayIcon)" = "$win_installed\\blokkelo.exe,0"
  check "and its uninstaller" test "$(reg_value UninstallString)" = "\"$win_installed\\uninstall.exe\""
  # The size in KiB, as Explorer would count the folder.
  local size on_disk
  size=$(reg_value EstimatedSize)
  on_disk=$(du -sk --apparent-size "$installed" | cut -f1)
  check "and its size, $size KiB for $on_disk KiB on disk" \
    test "$size" -ge $((on_disk * 9 / 10)) -a "$size" -le $((on_disk * 11 / 10))

  # The installed game plays the same puzzle the played run solved, from a folder of its own.
  mkdir -p "$run/play"
  status=0
  (cd "$run/play" && timeout "$hang_guard" "$wine" "$win_installed\\blokkelo.exe" \
    --headless --display 1920x1080 --seed 7 --script ../../wine-test/solve.txt \
    --dump ../solve.jsonl --log ../solve.log >../solve.out 2>&1) || status=$?
  check "the installed game runs headless" test $status -eq 0
  check "and solves the puzzle: the log says Goed once" \
    test "$(tr -d '\r' <"$run/solve.log" 2>/dev/null | grep -cx Goed)" -eq 1
  check "the success popup is up" test \
    "$(dump_field "$run/solve.jsonl" 1 'len([e for e in d["entities"] if e["kind"] == "popup_gehaald"])')" = 1

  # Installed again, over the first, with the desktop shortcut asked for.
  status=0
  timeout "$hang_guard" "$wine" "$setup" /S /DESKTOP >>"$run/install.out" 2>&1 || status=$?
  wineserver -w
  check "a second install over the first ends well" test $status -eq 0
  check "asked for, it adds a desktop shortcut to the game" test \
    "$(lnk_field "$desktop/Blokkelo.lnk" target 2>/dev/null)" = "$win_installed\\blokkelo.exe"
  check "and leaves the game whole" \
    bash -c 'diff -rq "$1" "$2" | grep -v "^Only in $2: uninstall.exe$" | { ! grep .; }' _ \
    "$out/Blokkelo" "$installed"

  # The uninstaller copies itself away and runs from there: it is done when Wine is idle.
  status=0
  timeout "$hang_guard" "$wine" "$win_installed\\uninstall.exe" /S >"$run/uninstall.out" 2>&1 ||
    status=$?
  wineserver -w
  check "the silent uninstall ends well" test $status -eq 0
  check "it removes the game's folder and all in it" test ! -e "$installed"
  check "the Start menu entry" test ! -e "$menu/Blokkelo.lnk"
  check "the desktop shortcut" test ! -e "$desktop/Blokkelo.lnk"
  check "and the entry in the Apps list" test -z "$(reg_value DisplayName)"
  check "the player's settings stay, as they were" test "$(cat "$ini" 2>/dev/null)" = "$settings_before"
  done_in "the installer"
}

test_all() {
  wine=$(wine64_bin)
  # Many children's names hold a letter beyond ASCII: the player in Wine's own prefix is one of
  # them, so the game's folders are named so.
  export USER=Zoë LOGNAME=Zoë
  start_wine
  unit_tests
  resources_test
  console_test
  game_test
  installer_test
  window_test
  echo "windows: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
