# Installs the game (binary, art, music, sounds, desktop entry, icon) and makes its Debian package.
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
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0
    libsdl2-mixer-2.0-0 libstdc++6 libgcc-s1 libc6 fonts-sil-andika)
endif()

include(CPack)
