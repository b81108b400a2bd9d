#!/usr/bin/env bash
# Builds Blokkelo for the browser with Debian's Emscripten, and tests it in headless Chromium.
#
#   scripts/web.sh build   libraries (once, cached), the game, and the static site in build-web/site
#   scripts/web.sh test    build, then play the tutorial row in headless Chromium
#   scripts/web.sh bench   build, then time the idle menu and the splashes in headless Chromium
#   scripts/web.sh serve   build, then serve the site on http://localhost:8080/
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$root/build-deps/web"
prefix="$deps/prefix"
sources="$deps/src"
stamps="$deps/stamps"
out="$root/build-web"
jobs="$(nproc)"

# Emscripten keeps its compiled system libraries here, and never downloads ports.
export EM_CACHE="$deps/em-cache"
export EM_PORTS="$deps/em-ports"
# Debian's config freezes its own prebuilt cache; this cache is ours to fill.
export EM_FROZEN_CACHE=
# pkg-config sees the libraries built here and never the build machine's own.
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export EMCC_SKIP_SANITY_CHECK=1
# Debian's Emscripten runs on Debian's own Python, even where another python3 comes first on the
# PATH (a version manager's shim adds a third of a second to each of thousands of compiler calls).
export EMSDK_PYTHON=/usr/bin/python3
# Emscripten's own JavaScript tools use Debian's node modules (node-acorn), which a Node not
# packaged by Debian does not look for by itself.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"

step_start=0
step() {
  step_start=$(date +%s)
  echo "== $*"
}
step_done() { echo "   ($(($(date +%s) - step_start)) s)"; }

apt_who=web.sh
source "$root/scripts/lib.sh"

# ---- Debian packages ------------------------------------------------------------------------------
ensure_packages() {
  local packages=(emscripten chromium dpkg-dev cmake make ninja-build pkg-config python3 librsvg2-bin
    nlohmann-json3-dev fonts-sil-andika)
  # Node and npm may come from another Debian-compatible packaging of Node; any working pair
  # will do.
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
  apt_install --no-install-recommends "${packages[@]}"
}

# ---- the libraries, from Debian's source packages -------------------------------------------------
fetch_source() {  # package -> prints the unpacked folder
  local pkg="$1"
  if [ ! -f "$stamps/$pkg.fetched" ]; then
    rm -rf "${sources:?}/$pkg"
    mkdir -p "$sources/$pkg" "$stamps"
    apt_source "$pkg" "$sources/$pkg" || { echo "web.sh: apt-get source $pkg failed" >&2; exit 1; }
    touch "$stamps/$pkg.fetched"
  fi
  local dir
  dir="$(find "$sources/$pkg" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | sort | tail -1)"
  [ -n "$dir" ] || { echo "web.sh: no unpacked source for $pkg" >&2; exit 1; }
  echo "$dir"
}

# Emscripten's own system libraries (libc, libc++, compiler-rt, ...) come prebuilt with Debian's
# emscripten: this build's cache starts as links to them, so that only a variant Debian did not
# build would be compiled here. The cache is writable, and follows the installed emscripten.
emscripten_version() { dpkg-query -W -f='${Version}' emscripten 2>/dev/null || emcc --version | head -1; }

seed_em_cache() {
  local debian=/usr/share/emscripten/cache want
  want="$(emscripten_version)"
  [ "$(cat "$stamps/em-cache.seeded" 2>/dev/null)" = "$want" ] && return 0
  rm -rf "$EM_CACHE"
  mkdir -p "$EM_CACHE/sysroot/lib" "$stamps"
  if [ -d "$debian/sysroot/lib" ]; then cp -as "$debian/sysroot/lib/." "$EM_CACHE/sysroot/lib/"; fi
  echo "$want" >"$stamps/em-cache.seeded"
}

# Each configure check of a library is a small CMake project of its own, which reads
# Emscripten's toolchain file again: told the compiler's version it does not ask emcc for it
# (twice a check), and the archiver is called straight (emar only hands its arguments to
# llvm-ar). With Ninja, the checks and the build start faster than with make.
toolchain_options() {
  local llvm version ar=emar ranlib=emranlib
  if llvm="$(em-config LLVM_ROOT 2>/dev/null)"; then
    version="$(em-config LLVM_ADD_VERSION 2>/dev/null || true)"
    [ -x "$llvm/llvm-ar${version:+-$version}" ] && ar="$llvm/llvm-ar${version:+-$version}"
    [ -x "$llvm/llvm-ranlib${version:+-$version}" ] && ranlib="$llvm/llvm-ranlib${version:+-$version}"
  fi
  printf '%s\n' -G Ninja -DCMAKE_AR="$ar" -DCMAKE_RANLIB="$ranlib" \
    "-DCMAKE_TRY_COMPILE_PLATFORM_VARIABLES=CMAKE_AR;CMAKE_RANLIB;CMAKE_C_COMPILER_VERSION;CMAKE_CXX_COMPILER_VERSION;EMSCRIPTEN_VERSION"
}

# cmake_lib PACKAGE DIR-PREFIX BUILD-NAME CMAKE-OPTIONS...: configure, build and install one
# library for the browser. The stamp keeps the options and the Emscripten it was built with:
# changed options, or another Emscripten, build the library again.
cmake_lib() {
  local pkg="$1" name="$2" tag="$3"
  shift 3
  local want
  want="$({ printf '%s\n' "$@"; emscripten_version; } | sha256sum | cut -c1-16)"
  [ "$(cat "$stamps/$tag.built" 2>/dev/null)" = "$want" ] && return 0
  step "building $tag"
  local src
  src="$(fetch_source "$pkg" "$name")"
  rm -rf "$deps/build/$tag"
  local toolchain=()
  mapfile -t toolchain < <(toolchain_options)
  emcmake cmake "${toolchain[@]}" -S "$src" -B "$deps/build/$tag" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$tag.log" 2>&1 ||
    { tail -30 "$deps/build-$tag.log"; exit 1; }
  cmake --build "$deps/build/$tag" -j "$jobs" >>"$deps/build-$tag.log" 2>&1 ||
    { tail -30 "$deps/build-$tag.log"; exit 1; }
  cmake --install "$deps/build/$tag" >>"$deps/build-$tag.log" 2>&1 ||
    { tail -30 "$deps/build-$tag.log"; exit 1; }
  echo "$want" >"$stamps/$tag.built"
  step_done
}

# The one header-only library the game builds against, nlohmann-json, comes from Debian's
# installed -dev package.
header_libs() {
  [ "$(cat "$stamps/headers.built" 2>/dev/null)" = "json-only" ] && return 0
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  echo json-only >"$stamps/headers.built"
}

# SDL_image, SDL_ttf and SDL_mixer write a pkg-config file for shared builds only; these static
# ones name the libraries each one needs after it.
write_pc() {  # name requires
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1, static, for the browser
Version: 2
Requires: $2
Libs: -L\${libdir} -l$1
Cflags: -I\${includedir}/SDL2
EOF
}

build_libraries() {
  mkdir -p "$stamps" "$prefix"
  seed_em_cache
  # CMake cannot read type sizes out of a WebAssembly test program; wasm32's are given.
  local sizes=()
  for t in INT16:2 UINT16:2 U_INT16:2 SHORT:2 INT32:4 UINT32:4 U_INT32:4 INT:4 LONG:4 \
    INT64:8 LONG_LONG:8; do
    sizes+=("-D${t%%:*}_SIZE=${t##*:}" "-DHAVE_${t%%:*}_SIZE=TRUE")
  done
  cmake_lib libogg libogg ogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
  cmake_lib libvorbis libvorbis vorbis -DOGG_ROOT="$prefix" -DBUILD_TESTING=OFF
  cmake_lib freetype freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # SDL2 with what the game calls: video and its events, the renderer, audio, timers, files
  # and paths. No threads in the page, and no joystick, haptic, sensor, power, locale or URL
  # support. Its configure step asks the compiler about some 150 functions of the C library;
  # linking a program for each is what made it slow (two seconds a check), and compiling alone
  # tells the same for Emscripten's libc (the same SDL_config.h comes out), so it only compiles.
  # Only whether a library of its own exists is not told by a compile: Emscripten has no
  # libiconv (iconv is in its libc, which SDL finds as such).
  cmake_lib libsdl2 libsdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DHAVE_LIBICONV=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
    -DSDL_DISKAUDIO=OFF
  cmake_lib libsdl2-image libsdl2-image sdl2_image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
  cmake_lib libsdl2-ttf libsdl2-ttf sdl2_ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
  # SDL_mixer would load libvorbisfile at run time whatever DEPS_SHARED says, and a page cannot
  # load libraries: it is linked in, or no music or sound is ever decoded.
  cmake_lib libsdl2-mixer libsdl2-mixer sdl2_mixer -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_VORBIS=VORBISFILE \
    -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF
  write_pc SDL2_image sdl2
  write_pc SDL2_ttf "sdl2 freetype2"
  write_pc SDL2_mixer "sdl2 vorbisfile vorbis ogg"
  header_libs
}

# ---- the game and its site ------------------------------------------------------------------------
build_game() {
  step "building the game"
  if [ ! -f "$out/CMakeCache.txt" ]; then
    emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -Dnlohmann_json_DIR="$prefix/share/cmake/nlohmann_json" \
      -DBLOKKELO_TESTS=OFF -DBLOKKELO_BENCH=OFF >"$deps/configure-game.log" 2>&1 ||
      { tail -40 "$deps/configure-game.log"; rm -f "$out/CMakeCache.txt"; exit 1; }
  fi
  local log="$out/build.log"
  cmake --build "$out" -j "$jobs" --target blokkelo_site >"$log" 2>&1 ||
    { grep -E -A5 'error|warning' "$log" | head -n 60; echo "web.sh: the build failed (all of it in $log)" >&2; exit 1; }
  # The game builds without a single warning, here as on Linux and for Windows.
  if grep -q 'warning:' "$log"; then
    grep -B5 -A5 'warning:' "$log" | head -n 60
    echo "web.sh: the web build has warnings (all of them in $log)" >&2
    exit 1
  fi
  step_done
  echo "site: $out/site"
  du -b "$out/site"/* | awk '{ printf "  %9d  %s\n", $1, $2 }'
  du -sb "$out/site" | awk '{ printf "site size: %d bytes (%.2f MB)\n", $1, $1 / 1048576 }'
}

# ---- the browser test -----------------------------------------------------------------------------
# The test's npm packages, exactly as tests/web/package-lock.json pins them, installed with
# `npm ci` into build-deps/web/npm; again only when the lock file changes. Puppeteer drives
# Debian's Chromium and downloads no browser of its own.
npm_dir="$deps/npm"
ensure_puppeteer() {
  local want
  want="$(sha256sum "$root/tests/web/package.json" "$root/tests/web/package-lock.json" | sha256sum | cut -c1-16)"
  [ "$(cat "$stamps/npm.installed" 2>/dev/null)" = "$want" ] && return 0
  step "installing the browser test's npm packages (npm ci)"
  rm -rf "$npm_dir"
  mkdir -p "$npm_dir" "$stamps"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npm_dir/"
  local i
  for i in 1 2 3; do
    (cd "$npm_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) && break
    [ "$i" -eq 3 ] && { echo "web.sh: npm ci failed" >&2; exit 1; }
    echo "web.sh: npm ci failed; trying again" >&2
    sleep 5
  done
  echo "$want" >"$stamps/npm.installed"
  step_done
}

run_test() {
  ensure_puppeteer
  step "playing the tutorial in headless Chromium"
  NODE_PATH="$npm_dir/node_modules" PUPPETEER_SKIP_DOWNLOAD=1 \
    node "$root/tests/web/tutorial_web_test.js" --site "$out/site" --chromium /usr/bin/chromium \
    --out "$out"
  step_done
}

# A benchmark, not a test: it fails over its budgets, which a loaded machine can miss.
run_bench() {
  ensure_puppeteer
  step "timing the idle menu and the splashes in headless Chromium"
  NODE_PATH="$npm_dir/node_modules" PUPPETEER_SKIP_DOWNLOAD=1 \
    node "$root/bench/web/web_bench.js" --site "$out/site" --chromium /usr/bin/chromium
  step_done
}

# The whole script is read before any of it runs, so that an edit while it runs changes nothing.
main() {
  local command="${1:-build}"
  case "$command" in
    build | test | bench | serve) ;;
    *)
      echo "usage: scripts/web.sh [build|test|bench|serve]" >&2
      exit 2
      ;;
  esac
  ensure_packages
  apt_ensure_deb_src
  build_libraries
  build_game
  case "$command" in
    test) run_test ;;
    bench) run_bench ;;
    serve) cd "$out/site" && exec python3 -m http.server 8080 ;;
  esac
}
main "$@"
exit
