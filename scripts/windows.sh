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
# Wine's first start would ask for Mono and Gecko, which the game and its tests do not need; and
# Wine's menu builder would copy the installer's Start menu entry into this machine's own menus.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="

step_start=0
say() { echo "== $*"; }
begin() { step_start=$(date +%s); say "$*"; }
done_in() { say "$1 done in $(($(date +%s) - step_start)) s"; }

apt_who=windows.sh
source "$source_dir/scripts/lib.sh"
source "$source_dir/scripts/windows/libraries.sh"
source "$source_dir/scripts/windows/game.sh"
source "$source_dir/scripts/windows/wine-tests.sh"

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
