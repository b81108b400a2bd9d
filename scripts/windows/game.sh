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
  make_installer
}

# ---- the installer ----------------------------------------------------------------------------------

# The installer (build-windows/Blokkelo-windows-setup.exe) holds the folder the zip holds. The
# lists of its files are written here from the folder itself: what it installs, and what its
# uninstaller removes, which is exactly that and no more.
make_installer() {
  begin "making the installer"
  local folder=$out/Blokkelo setup=$out/Blokkelo-windows-setup.exe lists=$out/installer
  rm -rf "$lists" "$setup"
  mkdir -p "$lists"
  local rel dir
  # Every name goes into the installer's script as it stands: only plain names are let in.
  if (cd "$folder" && find . -mindepth 1 | grep -v -E '^\./[A-Za-z0-9._/+-]+$'); then
    echo "windows.sh: a file in $folder has a name the installer does not take (above)" >&2
    exit 1
  fi
  {
    while read -r dir; do
      rel=${dir#.}
      echo "SetOutPath \"\$INSTDIR${rel//\//\\}\""
      (cd "$folder" && find "$dir" -mindepth 1 -maxdepth 1 -type f | sort) | while read -r f; do
        echo "File \"${f#./}\""
      done
    done < <(cd "$folder" && find . -type d | sort)
  } >"$lists/files.nsh"
  {
    (cd "$folder" && find . -type f | sort) | while read -r rel; do
      rel=${rel#.}
      echo "Delete \"\$INSTDIR${rel//\//\\}\""
    done
    (cd "$folder" && find . -mindepth 1 -type d | sort -r) | while read -r rel; do
      rel=${rel#.}
      echo "RMDir \"\$INSTDIR${rel//\//\\}\""
    done
  } >"$lists/remove.nsh"
  # The File lines name the files from inside the folder.
  (cd "$folder" && makensis -V2 -NOCD -INPUTCHARSET UTF8 -DBLOKKELO_BUILD="$out" -DBLOKKELO_FILES="$lists/files.nsh" \
    -DBLOKKELO_REMOVE="$lists/remove.nsh" -DBLOKKELO_OUTFILE="$setup" \
    "$source_dir/windows/installer.nsi" >"$lists/makensis.log" 2>&1) ||
    { cat "$lists/makensis.log"; exit 1; }
  done_in "the installer"
  say "installer: $setup, $(stat -c %s "$setup") bytes ($(du -h "$setup" | cut -f1))"
}
