# The host's tools and the Windows libraries, built from Debian's source packages into the prefix.
# Sourced by scripts/windows.sh, which sets the folders, the toolchain and the step messages.

# ---- the host's tools ---------------------------------------------------------------------------

install_tools() {
  local packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-tools wine wine64 zip python3 xvfb xauth dpkg-dev make ninja-build pkg-config cmake file
    nsis icoutils librsvg2-bin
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
