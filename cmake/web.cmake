# The browser build: the game as WebAssembly with its art packed beside it, and the static site.
#
# Configured by scripts/web.sh with emcmake against the libraries it builds into
# build-deps/web/prefix; `cmake --build build-web --target blokkelo_site` fills build-web/site.

set(web_dir ${CMAKE_SOURCE_DIR}/web)
set(web_site ${CMAKE_BINARY_DIR}/site)

# This build's C++ library reads and writes integers only; the floating-point conversions the
# game uses come from a small header forced into every file.
target_compile_options(blokkelo_core PUBLIC "SHELL:-include ${web_dir}/compat/charconv_floating.hpp")

target_link_options(blokkelo PRIVATE
  # The page's animation frames run the game's frames one at a time; the one wait left, for
  # the stored settings before the first frame, is made with Asyncify.
  "-sASYNCIFY"
  "-sASYNCIFY_IMPORTS=['blokkelo_web_open_storage']"
  "-sASYNCIFY_STACK_SIZE=65536"
  "-sALLOW_MEMORY_GROWTH=1"
  "-sINITIAL_MEMORY=67108864"
  "-sENVIRONMENT=web"
  "-sEXPORTED_FUNCTIONS=['_main','_blokkelo_web_turn','_blokkelo_dump','_blokkelo_sounds_mixed','_blokkelo_music_started']"
  # SDL's sound in the page calls these helpers of Emscripten's own library (named in a file:
  # their names begin with a dollar sign, which the build's makefiles would double).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json"
  "-lidbfs.js"
  "SHELL:--pre-js ${web_dir}/blokkelo_glue.js"
  # The art, the music, the sounds and the two Andika fonts, as the build copied them beside
  # the binary.
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@/assets")
set_property(TARGET blokkelo APPEND PROPERTY LINK_DEPENDS ${web_dir}/blokkelo_glue.js)

# The packed art must be relinked whenever a picture, a track, a sound or a font changes.
file(GLOB_RECURSE web_asset_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/*
  ${CMAKE_SOURCE_DIR}/assets/music/* ${CMAKE_SOURCE_DIR}/assets/sounds/*)
set_property(TARGET blokkelo APPEND PROPERTY LINK_DEPENDS ${web_asset_sources})

add_custom_command(OUTPUT ${web_site}/index.html ${web_site}/blokkelo.js ${web_site}/blokkelo.wasm
  ${web_site}/blokkelo.data ${web_site}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/index.html ${web_dir}/manifest.webmanifest
    ${web_site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE_DIR:blokkelo>/blokkelo.js
    $<TARGET_FILE_DIR:blokkelo>/blokkelo.wasm $<TARGET_FILE_DIR:blokkelo>/blokkelo.data ${web_site}
  DEPENDS blokkelo ${web_dir}/index.html ${web_dir}/manifest.webmanifest
  COMMENT "Putting the site together in ${web_site}")

# The icons a browser shows for the game added to a home screen, drawn from the game's own icon.
find_program(BLOKKELO_RSVG_CONVERT rsvg-convert REQUIRED)
set(web_icon_svg ${CMAKE_SOURCE_DIR}/packaging/blokkelo.svg)
set(web_icons)
foreach(size 192 512)
  set(png ${web_site}/icons/blokkelo-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_site}/icons
    COMMAND ${BLOKKELO_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${web_icon_svg}
    DEPENDS ${web_icon_svg}
    COMMENT "Drawing the web app's icon at ${size} px")
  list(APPEND web_icons ${png})
endforeach()

# The service worker keeps every file of the site for play without a network, in a cache named
# after this build (cmake/web_service_worker.cmake).
set(web_cached index.html blokkelo.js blokkelo.wasm blokkelo.data manifest.webmanifest
  icons/blokkelo-192.png icons/blokkelo-512.png)
list(JOIN web_cached "," web_cached_arg)
add_custom_command(OUTPUT ${web_site}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${web_site} -DTEMPLATE=${web_dir}/service-worker.js
    -DOUTPUT=${web_site}/service-worker.js -DVERSION=${PROJECT_VERSION} -DFILES=${web_cached_arg}
    -P ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
  DEPENDS ${web_site}/index.html ${web_site}/blokkelo.js ${web_site}/blokkelo.wasm
    ${web_site}/blokkelo.data ${web_site}/manifest.webmanifest ${web_icons}
    ${web_dir}/service-worker.js ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
  COMMENT "Writing the service worker for this build")
add_custom_target(blokkelo_site ALL DEPENDS ${web_site}/service-worker.js)
