#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows from Debian's own sources and tests it under Wine.
#
#   scripts/windows.sh [build]   the libraries, blokkelo.exe, the unit tests, the folder and zip
#   scripts/windows.sh test      build, then the unit tests, a played puzzle and a window with
#                                music, all under wine64; ends with "windows: N passed, N failed"
#   scripts/windows.sh libs      the host's tools and the libraries only
#   scripts/windows.sh clean     forget the game's Windows build (the libraries stay cached)
#
# The libraries (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, FreeType, Ogg, Vorbis, GoogleTest) come
# from `apt-get source` and are built once into build-deps/windows/prefix; each step leaves a
# stamp file (for a library: a hash of its options and the toolchain file) and is skipped while
# its stamp holds, so a second run only brings the game's own build up to date.
# The game ends up in build-windows/Blokkelo/ and build-windows/Blokkelo-windows.zip.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
deps=$source_dir/build-deps/windows
prefix=$deps/prefix
stamps=$deps/stamps
out=$source_dir/build-windows
host=x86_64-w64-mingw32
jobs=$(nproc)
export WINEPREFIX=${BLOKKELO_WINEPREFIX:-$deps/wine}
export WINEDEBUG=-all
# Wine's first start would ask for Mono and Gecko; the game and its tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

step_start=0
say() { echo "== $*"; }
begin() { step_start=$(date +%s); say "$*"; }
done_in() { say "$1 done in $(($(date +%s) - step_start)) s"; }

apt_who=windows.sh
source "$source_dir/scripts/apt.sh"

# ---- the host's tools ---------------------------------------------------------------------------

install_tools() {
  local packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-tools wine wine64 zip python3 xvfb xauth dpkg-dev make ninja-build pkg-config cmake file
    nlohmann-json3-dev fonts-sil-andika)
  apt_install --no-install-recommends "${packages[@]}"
  apt_ensure_deb_src
}

# ---- the libraries --------------------------------------------------------------------------------

# fetch PACKAGE: the Debian source package, unpacked once under build-deps/windows/src.
fetch() {
  local pkg=$1
  if [ -f "$stamps/fetch-$pkg" ]; then return; fi
  mkdir -p "$deps/src/$pkg"
  rm -rf "${deps:?}/src/$pkg"/*
  apt_source "$pkg" "$deps/src/$pkg" || { echo "windows.sh: apt-get source $pkg failed" >&2; exit 1; }
  touch "$stamps/fetch-$pkg"
}

# src_dir PACKAGE: the unpacked tree of a fetched source package.
src_dir() {
  find "$deps/src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# cmake_lib PACKAGE CMAKE_OPTIONS...: configure, build and install a library for Windows with the
# game's own toolchain file, so every library is built by the same compiler with the same flags.
# Ninja runs the configure checks (each a small project of its own) and the build faster than make.
cmake_lib() {
  local pkg=$1
  shift
  # The stamp keeps the options it was built with: changed options build the library again.
  local want
  want=$({ printf '%s\n' "$@"; cat "$source_dir/cmake/mingw-w64-x86_64.cmake"; } | sha256sum | cut -c1-16)
  if [ "$(cat "$stamps/build-$pkg" 2>/dev/null)" = "$want" ]; then return; fi
  fetch "$pkg"
  begin "building $pkg"
  local build=$deps/build/$pkg
  rm -rf "$build"
  mkdir -p "$build"
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH='' \
    cmake -G Ninja -S "$(src_dir "$pkg")" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
    -DBLOKKELO_WINDOWS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build/configure.log" 2>&1 ||
    { tail -n 40 "$build/configure.log"; exit 1; }
  cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 || { tail -n 40 "$build/build.log"; exit 1; }
  cmake --install "$build" >"$build/install.log" 2>&1 || { tail -n 40 "$build/install.log"; exit 1; }
  echo "$want" >"$stamps/build-$pkg"
  done_in "$pkg"
}

# The one header-only library, nlohmann-json, is the same on every platform: Debian's copy goes
# into the prefix.
install_headers() {
  if [ -f "$stamps/headers" ]; then return; fi
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  touch "$stamps/headers"
}

build_libraries() {
  mkdir -p "$stamps" "$prefix"
  install_headers
  # SDL2 draws through Direct3D or OpenGL in a window and in software headless; the game reads
  # no joystick, pad or sensor, and asks for no battery state, locale or URL.
  cmake_lib libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_VULKAN=OFF \
    -DSDL_HIDAPI=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_XINPUT=OFF \
    -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
  # FreeType, Ogg and Vorbis are linked into the SDL libraries that use them.
  cmake_lib freetype -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_lib libogg -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF
  cmake_lib libvorbis -DBUILD_SHARED_LIBS=OFF
  # The game loads only SVG (SDL_image's own nanosvg) and saves PNG (the S key): with the stb
  # backend, PNG goes through SDL_image's own stb and miniz code instead of libpng. Every other
  # format is left out.
  cmake_lib libsdl2-image -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
  cmake_lib libsdl2-ttf -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
  # Only Ogg Vorbis music, decoded by libvorbisfile.
  cmake_lib libsdl2-mixer -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=OFF \
    -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -Dvorbisfile_LINK_LIBRARIES="$prefix/lib/libvorbis.a;$prefix/lib/libogg.a"
  cmake_lib googletest -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF
}

# ---- the game ---------------------------------------------------------------------------------------

build_game() {
  begin "building blokkelo.exe and the unit tests"
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH='' \
    cmake -S "$source_dir" -B "$out" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
    -DBLOKKELO_WINDOWS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBLOKKELO_TESTS=ON -DBLOKKELO_BENCH=OFF >"$deps/game-configure.log" 2>&1 ||
    { tail -n 40 "$deps/game-configure.log"; exit 1; }
  local log=$out/build.log
  cmake --build "$out" -j "$jobs" >"$log" 2>&1 || { grep -E -A5 'error|warning' "$log" | head -n 60; exit 1; }
  # The game and its tests build without a single warning, here as on Linux.
  if grep -q 'warning:' "$log"; then
    grep -B5 -A5 'warning:' "$log" | head -n 60
    echo "windows.sh: the Windows build has warnings (all of them in $log)" >&2
    exit 1
  fi
  done_in "the game"
}

# dlls_of FILE...: every DLL from the prefix that the files load, and the ones those load.
dlls_of() {
  local todo=("$@") seen=" " f d
  while [ ${#todo[@]} -gt 0 ]; do
    f=${todo[0]}
    todo=("${todo[@]:1}")
    for d in $($host-objdump -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
      if [ -f "$prefix/bin/$d" ] && [[ $seen != *" $d "* ]]; then
        seen+="$d "
        todo+=("$prefix/bin/$d")
        echo "$d"
      fi
    done
  done
}

package_game() {
  begin "assembling build-windows/Blokkelo"
  local folder=$out/Blokkelo zip=$out/Blokkelo-windows.zip d
  rm -rf "$folder" "$zip"
  mkdir -p "$folder/assets"
  $host-strip -o "$folder/blokkelo.exe" "$out/blokkelo.exe"
  for d in $(dlls_of "$out/blokkelo.exe"); do $host-strip -o "$folder/$d" "$prefix/bin/$d"; done
  cp -r "$out/assets/sprites" "$out/assets/music" "$out/assets/fonts" "$folder/assets/"
  # The copyright and licence of everything shipped that the game did not write itself: the
  # libraries inside the DLLs, the mingw runtime inside the program, and the Andika font.
  mkdir -p "$folder/licences"
  for d in libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype libogg libvorbis; do
    cp "$(src_dir "$d")/debian/copyright" "$folder/licences/$d.txt"
  done
  cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$folder/licences/mingw-w64.txt"
  cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright "$folder/licences/gcc-runtime.txt"
  cp /usr/share/doc/fonts-sil-andika/copyright "$folder/licences/andika-font.txt"
  # The program may load no DLL beyond Windows' own and the ones beside it.
  local missing
  missing=$(for f in "$folder"/*.exe "$folder"/*.dll; do
    $host-objdump -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p'
  done | sort -u | while read -r d; do
    [ -f "$folder/$d" ] || [ -f "/usr/$host/lib/lib${d%.*}.a" ] ||
      [ -f "/usr/$host/lib/lib$(echo "${d%.*}" | tr 'A-Z' 'a-z').a" ] || echo "$d"
  done)
  if [ -n "$missing" ]; then
    echo "windows.sh: the game needs DLLs that are not in the folder: $missing" >&2
    exit 1
  fi
  (cd "$out" && zip -qr -9 "$zip" Blokkelo)
  done_in "the folder"
  say "$(cd "$folder" && ls -1 | tr '\n' ' ')"
  say "zip: $zip, $(stat -c %s "$zip") bytes ($(du -h "$zip" | cut -f1))"
}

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

build_all() {
  install_tools
  build_libraries
  build_game
  package_game
}

# The whole script is read before any of it runs, so that an edit while it runs changes nothing.
main() {
  case "${1:-build}" in
    build) build_all ;;
    test) build_all; test_all ;;
    libs) install_tools; build_libraries ;;
    clean) rm -rf "$out" ;;
    *) echo "usage: $0 [build|test|libs|clean]" >&2; exit 2 ;;
  esac
}
main "$@"
exit
