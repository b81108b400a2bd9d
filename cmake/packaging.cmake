# Installs the game (binary, art, music, sounds, desktop entry, icons, manual page, AppStream metadata) and
# makes its Debian package.
#
# The installed binary finds its art in <prefix>/share/blokkelo beside <prefix>/bin (or games),
# and reads the Andika font from the fonts-sil-andika package rather than carrying a copy.
#
#   cmake --install BUILD --prefix /usr/local --strip
#   cd BUILD && cpack            (or: cmake --build BUILD --target package)

include(GNUInstallDirs)

# The binary goes to bin/ under the prefix, and to games/ in the Debian package, as Debian keeps
# its games in /usr/games. The game looks for its art at ../share/blokkelo from either.
set(BLOKKELO_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
  "Folder under the prefix for the game's binary when installed with cmake --install")
set(BLOKKELO_DEB_BINDIR games CACHE STRING "Folder under /usr for the game's binary in the package")
set(blokkelo_data_dir "${CMAKE_INSTALL_DATADIR}/blokkelo")

# Folders the install makes are world-readable whatever the umask of the one who installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(blokkelo_file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(blokkelo_program_mode ${blokkelo_file_mode} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)

# Only the game is installed, as its own component: tests, tools and benchmarks stay behind.
# The binary's folder is read when installing, so that cpack can choose another one.
install(CODE "if(NOT DEFINED blokkelo_bindir)
  set(blokkelo_bindir \"${BLOKKELO_INSTALL_BINDIR}\")
endif()" COMPONENT game)
install(TARGETS blokkelo
  RUNTIME DESTINATION "\${blokkelo_bindir}"
  PERMISSIONS ${blokkelo_program_mode}
  COMPONENT game)
# A stripped install (the package's) also drops the compilers' version strings, as Debian's own
# dh_strip does: nothing reads them.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_OBJCOPY)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  set(blokkelo_installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${blokkelo_bindir}/blokkelo\")
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${blokkelo_installed}\"
    RESULT_VARIABLE blokkelo_objcopy)
  if(NOT blokkelo_objcopy EQUAL 0)
    message(FATAL_ERROR \"objcopy could not remove .comment from \${blokkelo_installed}\")
  endif()
endif()" COMPONENT game)
endif()

file(GLOB blokkelo_install_sprites CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/*.svg)
file(GLOB blokkelo_install_music CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/music/*.ogg)
file(GLOB blokkelo_install_sounds CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.ogg)
install(FILES ${blokkelo_install_sprites}
  DESTINATION "${blokkelo_data_dir}/sprites" PERMISSIONS ${blokkelo_file_mode} COMPONENT game)
install(FILES ${blokkelo_install_music}
  DESTINATION "${blokkelo_data_dir}/music" PERMISSIONS ${blokkelo_file_mode} COMPONENT game)
install(FILES ${blokkelo_install_sounds}
  DESTINATION "${blokkelo_data_dir}/sounds" PERMISSIONS ${blokkelo_file_mode} COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/blokkelo.desktop
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" PERMISSIONS ${blokkelo_file_mode}
  COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/blokkelo.svg
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
  PERMISSIONS ${blokkelo_file_mode} COMPONENT game)

# ---- what a distribution expects beside the game --------------------------------------------------
# A manual page, the changelog and the copyright file, the icon at the icon theme's usual sizes
# (drawn from packaging/blokkelo.svg by the same code that draws the window's icon), and the
# AppStream metadata software centres read, with screenshots the built game plays headless.
# Made on Linux only, and not by a sanitizer build, which packages nothing.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND NOT BLOKKELO_SANITIZE)
  # The AppStream identifier, in reverse-DNS form under the domain of the maintainer's address.
  set(BLOKKELO_APPSTREAM_ID example.blokkelo.Blokkelo)
  set(BLOKKELO_WEB_URL "https://blokkelo.example/" CACHE STRING
    "The game's web page (ending in /), which serves the package's screenshots under screenshots/")
  if(NOT BLOKKELO_WEB_URL MATCHES "^https://.*/$")
    message(FATAL_ERROR "BLOKKELO_WEB_URL must be an https:// address ending in /")
  endif()
  find_program(BLOKKELO_GZIP gzip REQUIRED)
  set(package_dir ${CMAKE_BINARY_DIR}/package)
  file(MAKE_DIRECTORY ${package_dir})
  set(package_outputs)

  # The manual page and the changelog, compressed as Debian keeps them: at the highest level, and
  # without the file's name or time, so that the same sources make the same package.
  configure_file(${CMAKE_SOURCE_DIR}/packaging/blokkelo.6.in ${package_dir}/blokkelo.6 @ONLY)
  add_custom_command(OUTPUT ${package_dir}/blokkelo.6.gz
    COMMAND ${BLOKKELO_GZIP} -9nkf ${package_dir}/blokkelo.6
    DEPENDS ${package_dir}/blokkelo.6)
  add_custom_command(OUTPUT ${package_dir}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${package_dir}/changelog
    COMMAND ${BLOKKELO_GZIP} -9nkf ${package_dir}/changelog
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
  list(APPEND package_outputs ${package_dir}/blokkelo.6.gz ${package_dir}/changelog.gz)

  set(BLOKKELO_ICON_SIZES 48 64 128 256)
  foreach(size ${BLOKKELO_ICON_SIZES})
    set(png ${package_dir}/icons/${size}x${size}/blokkelo.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}/icons/${size}x${size}
      COMMAND render_icon ${size} ${png}
      DEPENDS render_icon
      COMMENT "Drawing the ${size} pixel icon")
    list(APPEND package_outputs ${png})
  endforeach()

  # The screenshots: file, then caption (no full stop, as software centres show captions).
  # AppStream names a screenshot by its web address only, and a software centre fetches it from
  # there: the build leaves them in package/screenshots/ to be published under BLOKKELO_WEB_URL,
  # and the package itself carries none.
  set(blokkelo_screenshots
    board.png "Colouring the turtle: each row's code says which squares to colour"
    menu.png "The menu: a practice row, the thirty puzzles and a surprise puzzle"
    solved.png "Well done! The turtle is complete")
  set(shots_dir ${package_dir}/screenshots)
  set(shots_data ${package_dir}/screenshots-data)
  # The game is played in English, and starts where the build's scratch settings say so.
  file(MAKE_DIRECTORY ${shots_dir})
  file(WRITE ${package_dir}/english.ini "[Taal]\ntaal=1\n")
  set(shot_files)
  set(BLOKKELO_APPSTREAM_SCREENSHOTS "")
  set(shot_type default)
  list(LENGTH blokkelo_screenshots shot_entries)
  math(EXPR last_shot "${shot_entries} - 1")
  foreach(i RANGE 0 ${last_shot} 2)
    math(EXPR caption_at "${i} + 1")
    list(GET blokkelo_screenshots ${i} shot)
    list(GET blokkelo_screenshots ${caption_at} caption)
    list(APPEND shot_files ${shots_dir}/${shot})
    string(APPEND BLOKKELO_APPSTREAM_SCREENSHOTS
      "    <screenshot type=\"${shot_type}\">\n"
      "      <caption>${caption}</caption>\n"
      "      <image type=\"source\" width=\"1280\" height=\"720\">"
      "${BLOKKELO_WEB_URL}screenshots/${shot}</image>\n"
      "    </screenshot>\n")
    set(shot_type extra)
  endforeach()
  string(REGEX REPLACE "\n$" "" BLOKKELO_APPSTREAM_SCREENSHOTS "${BLOKKELO_APPSTREAM_SCREENSHOTS}")
  add_custom_command(OUTPUT ${shot_files} ${package_dir}/screenshots-dump.jsonl
    COMMAND ${CMAKE_COMMAND} -E make_directory ${shots_data}
    COMMAND ${CMAKE_COMMAND} -E copy ${package_dir}/english.ini ${shots_data}/blokkelo.ini
    COMMAND blokkelo --headless --display 1280x720 --seed 1 --data-dir ${shots_data}
      --script ${CMAKE_SOURCE_DIR}/packaging/screenshots.txt
      --dump ${package_dir}/screenshots-dump.jsonl
    WORKING_DIRECTORY ${shots_dir}
    DEPENDS blokkelo ${asset_outputs} ${CMAKE_SOURCE_DIR}/packaging/screenshots.txt
    COMMENT "Playing the game headless for the package's screenshots")
  list(APPEND package_outputs ${shot_files})

  set(metainfo ${package_dir}/${BLOKKELO_APPSTREAM_ID}.metainfo.xml)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/blokkelo.metainfo.xml.in ${metainfo} @ONLY)
  add_custom_target(blokkelo_package_files ALL DEPENDS ${package_outputs})

  install(FILES ${package_dir}/blokkelo.6.gz
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" PERMISSIONS ${blokkelo_file_mode} COMPONENT game)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${package_dir}/changelog.gz
    DESTINATION "${CMAKE_INSTALL_DOCDIR}" PERMISSIONS ${blokkelo_file_mode} COMPONENT game)
  foreach(size ${BLOKKELO_ICON_SIZES})
    install(FILES ${package_dir}/icons/${size}x${size}/blokkelo.png
      DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
      PERMISSIONS ${blokkelo_file_mode} COMPONENT game)
  endforeach()
  install(FILES ${metainfo}
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" PERMISSIONS ${blokkelo_file_mode}
    COMPONENT game)
endif()

# ---- the Debian package ---------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blokkelo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Blokkelo developers")
set(CPACK_PACKAGE_CONTACT "Blokkelo developers <dev@blokkelo.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Blokkelo developers <dev@blokkelo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-by-code picture puzzles for young children")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Blokkelo is a puzzle game for children of four to eight. Each row of a board\n"
  "of twelve by nine squares comes with a short code that says how many squares\n"
  "to skip and how many to colour. Tapping the squares the code asks for brings\n"
  "out a hidden picture: a key, a moon, a turtle and many more.\n"
  "\n"
  "The game has thirty puzzles, an illustrated explanation of the codes, and\n"
  "plays in Dutch, English, French, Spanish and German.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The package holds only the game component, installed under /usr.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_CUSTOM_INSTALL_VARIABLES "blokkelo_bindir=${BLOKKELO_DEB_BINDIR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The font is not in the package but read from Debian's; the libraries come from dpkg-shlibdeps
# when it is there (dpkg-dev), with the versions the binary was built against, or else by name.
find_program(BLOKKELO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(BLOKKELO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The image, text and sound libraries are loaded by the game as it starts, not linked, so
  # dpkg-shlibdeps does not see them: they are named here, from the versions that first have
  # every function the game calls (sized SVG art, fonts resized in place).
  string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS fonts-sil-andika "libsdl2-image-2.0-0 (>= 2.6.0)"
    "libsdl2-ttf-2.0-0 (>= 2.0.18)" "libsdl2-mixer-2.0-0 (>= 2.0.4)")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0
    libsdl2-mixer-2.0-0 libstdc++6 libgcc-s1 libc6 fonts-sil-andika)
endif()

include(CPack)
