# The Windows program's own resources: its icon, made at build time from the game's SVG icon, and
# its version, both compiled in with windres. Included by CMakeLists.txt in a Windows build.
#
# The icon holds the sizes Windows asks for: 16 (title bars, small lists), 32 (the taskbar,
# Alt+Tab), 48 (Explorer's large icons) and 256 (extra large icons, the Start menu's tiles);
# the three small ones as bitmaps, the large one as PNG, as Windows' own icons are.

enable_language(RC)

find_program(BLOKKELO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(BLOKKELO_ICOTOOL icotool REQUIRED)

set(blokkelo_icon_svg ${CMAKE_SOURCE_DIR}/packaging/blokkelo.svg)
set(blokkelo_ico ${CMAKE_BINARY_DIR}/windows/blokkelo.ico)
set(blokkelo_icon_pngs)
foreach(size 16 32 48 256)
  set(png ${CMAKE_BINARY_DIR}/windows/blokkelo-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
    COMMAND ${BLOKKELO_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
      ${blokkelo_icon_svg}
    DEPENDS ${blokkelo_icon_svg}
    COMMENT "Drawing the icon at ${size} px")
  list(APPEND blokkelo_icon_pngs ${png})
endforeach()
list(POP_BACK blokkelo_icon_pngs blokkelo_icon_large)
add_custom_command(OUTPUT ${blokkelo_ico}
  COMMAND ${BLOKKELO_ICOTOOL} --create --output ${blokkelo_ico} ${blokkelo_icon_pngs}
    --raw=${blokkelo_icon_large}
  DEPENDS ${blokkelo_icon_pngs} ${blokkelo_icon_large}
  COMMENT "Packing the Windows icon")
add_custom_target(blokkelo_windows_icon DEPENDS ${blokkelo_ico})

set(blokkelo_publisher "Blokkelo developers")
set(blokkelo_summary "Colour-by-code picture puzzles for young children")
set(blokkelo_copyright "Copyright 2026 Blokkelo developers")
configure_file(${CMAKE_SOURCE_DIR}/windows/blokkelo.rc.in ${CMAKE_BINARY_DIR}/windows/blokkelo.rc @ONLY)
target_sources(blokkelo PRIVATE ${CMAKE_BINARY_DIR}/windows/blokkelo.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/windows/blokkelo.rc PROPERTIES
  OBJECT_DEPENDS ${blokkelo_ico})
add_dependencies(blokkelo blokkelo_windows_icon)

# The threads library is linked into the program whole (cmake/mingw-w64-x86_64.cmake), and with it
# came its own version resource, which Windows would show in place of the game's. The program
# links a copy of the library without it.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread.a
  OUTPUT_VARIABLE blokkelo_winpthread OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(blokkelo_winpthread_dir ${CMAKE_BINARY_DIR}/windows/winpthread)
file(MAKE_DIRECTORY ${blokkelo_winpthread_dir})
file(COPY_FILE ${blokkelo_winpthread} ${blokkelo_winpthread_dir}/libwinpthread.a ONLY_IF_DIFFERENT)
execute_process(COMMAND ${CMAKE_AR} t ${blokkelo_winpthread_dir}/libwinpthread.a
  OUTPUT_VARIABLE blokkelo_winpthread_members COMMAND_ERROR_IS_FATAL ANY)
if(blokkelo_winpthread_members MATCHES "(^|\n)version\.o\n")
  execute_process(COMMAND ${CMAKE_AR} d ${blokkelo_winpthread_dir}/libwinpthread.a version.o
    COMMAND_ERROR_IS_FATAL ANY)
endif()
# The linker looks in every -L folder before its own, whatever the order on its command line.
target_link_directories(blokkelo PRIVATE ${blokkelo_winpthread_dir})

# A program for the desktop, not the console: a double-click opens no console window. From a
# command prompt the program writes to that prompt's console (src/runtime/sdl/parent_console.cpp).
set_target_properties(blokkelo PROPERTIES WIN32_EXECUTABLE TRUE)

# What the installer script (windows/installer.nsi) is told about this build.
file(WRITE ${CMAKE_BINARY_DIR}/windows/version.nsh
  "!define BLOKKELO_VERSION \"${PROJECT_VERSION}\"\n"
  "!define BLOKKELO_VERSION_4 \"${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0\"\n"
  "!define BLOKKELO_PUBLISHER \"${blokkelo_publisher}\"\n"
  "!define BLOKKELO_SUMMARY \"${blokkelo_summary}\"\n"
  "!define BLOKKELO_COPYRIGHT \"${blokkelo_copyright}\"\n"
  "!define BLOKKELO_ICON \"${blokkelo_ico}\"\n")
