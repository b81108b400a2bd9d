# blokkelo.exe and the unit tests, cross-built, and the folder and zip a parent unpacks.
# Sourced by scripts/windows.sh, which sets the folders, the toolchain and the step messages.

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
  cp -r "$out/assets/sprites" "$out/assets/music" "$out/assets/sounds" "$out/assets/fonts" \
    "$folder/assets/"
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
