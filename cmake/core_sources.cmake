# The core's sources: the runtime and the whole game, without the SDL backend (src/runtime/sdl/)
# and main.cpp. The game's build and the fuzz build (fuzz/) both take their core from this list.
#
#   blokkelo_core_sources(<variable> <repository folder>)
function(blokkelo_core_sources out root)
  file(GLOB sources CONFIGURE_DEPENDS
    ${root}/src/runtime/*.cpp
    ${root}/src/game/*.cpp ${root}/src/game/svg/*.cpp
    ${root}/src/ui/*.cpp
    ${root}/src/puzzle/*.cpp
    ${root}/src/screens/*.cpp
    ${root}/src/platform/*.cpp
    ${root}/src/app/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
