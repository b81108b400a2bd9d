#!/usr/bin/env bash
# Builds Blokkelo for the browser with Debian's Emscripten, and tests it in headless Chromium.
#
#   scripts/web.sh build   libraries (once, cached), the game, and the static site in build-web/site
#   scripts/web.sh test    build, then play the tutorial row in headless Chromium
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
# Emscripten's own JavaScript tools use Debian's node modules (node-acorn), which a Node not
# packaged by Debian does not look for by itself.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"

step_start=0
step() {
  step_start=$(date +%s)
  echo "== $*"
}
step_done() { echo "   ($(($(date +%s) - step_start)) s)"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo "$@"
  else
    echo "web.sh: needs root for: $*" >&2
    exit 1
  fi
}

# ---- Debian packages ------------------------------------------------------------------------------
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

ensure_packages() {
  local missing=()
  for p in emscripten chromium dpkg-dev cmake make pkg-config python3 \
    nlohmann-json3-dev libsimpleini-dev libicu-dev fonts-sil-andika; do
    installed "$p" || missing+=("$p")
  done
  # Node and npm may come from another Debian-compatible packaging of Node; any working pair
  # will do.
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  step "installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
  step_done
}

# apt-get source needs deb-src entries: the same mirror and suites apt already installs from.
ensure_deb_src() {
  if apt-get source --print-uris -qq libogg >/dev/null 2>&1; then return 0; fi
  step "adding deb-src entries for the mirror apt uses"
  local list=/etc/apt/sources.list.d/blokkelo-web-src.sources
  local text
  text="$(python3 - <<'EOF'
import glob, re
stanzas = []
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for block in re.split(r'\n\s*\n', open(path).read()):
        fields = {}
        for line in block.splitlines():
            if line.startswith('#') or ':' not in line:
                continue
            k, v = line.split(':', 1)
            fields[k.strip()] = v.strip()
        if 'deb' in fields.get('Types', '').split() and 'debian' in fields.get('URIs', ''):
            stanzas.append(fields)
for path in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        m = re.match(r'^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.+)$', line.strip())
        if m and 'debian' in m.group(2):
            stanzas.append({'Types': 'deb', 'URIs': m.group(2), 'Suites': m.group(3),
                            'Components': m.group(4)})
out = []
for s in stanzas:
    block = ['Types: deb-src', 'URIs: ' + s['URIs'], 'Suites: ' + s['Suites'],
             'Components: ' + s.get('Components', 'main')]
    if 'Signed-By' in s:
        block.append('Signed-By: ' + s['Signed-By'])
    out.append('\n'.join(block))
print('\n\n'.join(out))
EOF
)"
  if [ -z "$text" ]; then
    echo "web.sh: found no Debian entry in apt's sources to add deb-src for" >&2
    exit 1
  fi
  printf '%s\n' "$text" | as_root tee "$list" >/dev/null
  as_root apt-get update -qq
  step_done
}

# ---- the libraries, from Debian's source packages -------------------------------------------------
fetch_source() {  # package -> prints the unpacked folder
  local pkg="$1"
  mkdir -p "$sources"
  if [ ! -f "$stamps/$pkg.fetched" ]; then
    (cd "$sources" && apt-get source -qq "$pkg" >/dev/null 2>&1) ||
      (cd "$sources" && apt-get source "$pkg")
    mkdir -p "$stamps"
    touch "$stamps/$pkg.fetched"
  fi
  local dir
  dir="$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | sort | tail -1)"
  [ -n "$dir" ] || { echo "web.sh: no unpacked source for $pkg" >&2; exit 1; }
  echo "$dir"
}

cmake_lib() {  # package dir-prefix build-name cmake-args...
  local pkg="$1" name="$2" tag="$3"
  shift 3
  [ -f "$stamps/$tag.built" ] && return 0
  step "building $tag"
  local src
  src="$(fetch_source "$pkg" "$name")"
  rm -rf "$deps/build/$tag"
  emcmake cmake -S "$src" -B "$deps/build/$tag" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$tag.log" 2>&1 ||
    { tail -30 "$deps/build-$tag.log"; exit 1; }
  cmake --build "$deps/build/$tag" -j "$jobs" >>"$deps/build-$tag.log" 2>&1 ||
    { tail -30 "$deps/build-$tag.log"; exit 1; }
  cmake --install "$deps/build/$tag" >>"$deps/build-$tag.log" 2>&1 ||
    { tail -30 "$deps/build-$tag.log"; exit 1; }
  touch "$stamps/$tag.built"
  step_done
}

# The header-only pieces the game builds against come from Debian's installed -dev packages:
# nlohmann-json, and SimpleIni, whose header here also compiles its own code (Debian builds that
# into a library for the build machine); its ICU include is only declared, never called, for
# the narrow strings the game uses.
header_libs() {
  [ -f "$stamps/headers.built" ] && return 0
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  cp /usr/include/SimpleIni.h "$prefix/include/"
  cp -r /usr/include/unicode "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/simpleini.pc" <<EOF
prefix=$prefix
includedir=\${prefix}/include

Name: simpleini
Description: INI files, header only
Version: 4.19
Cflags: -I\${includedir} -DSI_IMPLEMENTATION
EOF
  touch "$stamps/headers.built"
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
  mkdir -p "$stamps" "$prefix" "$EM_CACHE"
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
  cmake_lib libsdl2 libsdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  cmake_lib libsdl2-image libsdl2-image sdl2_image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
  cmake_lib libsdl2-ttf libsdl2-ttf sdl2_ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
  cmake_lib libsdl2-mixer libsdl2-mixer sdl2_mixer -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_VORBIS=VORBISFILE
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
  cmake --build "$out" -j "$jobs" --target blokkelo_site
  step_done
  echo "site: $out/site"
  du -b "$out/site"/* | awk '{ printf "  %9d  %s\n", $1, $2 }'
  du -sb "$out/site" | awk '{ printf "site size: %d bytes (%.2f MB)\n", $1, $1 / 1048576 }'
}

# ---- the browser test -----------------------------------------------------------------------------
ensure_puppeteer() {
  [ -f "$deps/node_modules/puppeteer-core/package.json" ] && return 0
  step "installing puppeteer-core from npm (no browser download)"
  mkdir -p "$deps"
  [ -f "$deps/package.json" ] || echo '{ "name": "blokkelo-web-test", "private": true }' >"$deps/package.json"
  (cd "$deps" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund puppeteer-core@24)
  step_done
}

run_test() {
  ensure_puppeteer
  step "playing the tutorial in headless Chromium"
  NODE_PATH="$deps/node_modules" PUPPETEER_SKIP_DOWNLOAD=1 \
    node "$root/tests/web/tutorial_web_test.js" --site "$out/site" --chromium /usr/bin/chromium \
    --out "$out"
  step_done
}

command="${1:-build}"
case "$command" in
  build | test | serve) ;;
  *)
    echo "usage: scripts/web.sh [build|test|serve]" >&2
    exit 2
    ;;
esac
ensure_packages
ensure_deb_src
build_libraries
build_game
case "$command" in
  test) run_test ;;
  serve) cd "$out/site" && exec python3 -m http.server 8080 ;;
esac
