# The browser build (emcmake): the libraries come from the prefix scripts/web-deps builds from
# Debian's source packages, under the same target names the native build gets from pkg-config.
set(KESTRUNE_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web/deps/prefix" CACHE PATH
    "Where scripts/web-deps installed the wasm libraries")
set(P "${KESTRUNE_WEB_PREFIX}")
if(NOT EXISTS "${P}/lib/libSDL2.a")
  message(FATAL_ERROR "No wasm libraries in ${P}: run scripts/web-deps first")
endif()

# Emscripten 3.1.6's libc++ lacks a few C++20 pieces the code uses.
set(KESTRUNE_WEB_COMPAT "${PROJECT_SOURCE_DIR}/platform/core/web_compat")
add_compile_options("SHELL:-include ${KESTRUNE_WEB_COMPAT}/web_compat.h"
                    -Wno-deprecated-experimental-coroutine)
# Without exceptions a malformed content file would abort instead of being refused.
add_compile_options(-fexceptions)
include_directories(BEFORE SYSTEM "${KESTRUNE_WEB_COMPAT}/include")
# WebGL 2 only; the two library functions emscripten's own SDL2 port would add (SDL's audio
# and its callbacks need them), in a file so no shell sees the '$'.
file(WRITE "${CMAKE_BINARY_DIR}/sdl_library_funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]")
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_library_funcs.json")

# Programs run by node (the tests, the headless game) read and write files through node's own.
function(kestrune_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
endfunction()
# Test binaries: linked without binaryen's -O2 pass, which takes 14 s a binary for a test run
# under 10% faster (the code itself is compiled at -O2 all the same).
function(kestrune_node_test target)
  kestrune_node_program(${target})
  target_link_options(${target} PRIVATE -O1)
endfunction()

function(kestrune_web_lib name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}" INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
endfunction()

kestrune_web_lib(PkgConfig::EPOXY)  # emscripten's GLES3 headers serve
kestrune_web_lib(PkgConfig::SDL2 INCLUDES "${P}/include/SDL2" LIBS "${P}/lib/libSDL2.a")
kestrune_web_lib(PkgConfig::SQLITE3 INCLUDES "${P}/include" LIBS "${P}/lib/libsqlite3.a")
kestrune_web_lib(PkgConfig::BULLET INCLUDES "${P}/include/bullet"
  LIBS "${P}/lib/libBulletDynamics.a;${P}/lib/libBulletCollision.a;${P}/lib/libLinearMath.a")
kestrune_web_lib(PkgConfig::STB INCLUDES "${P}/include/stb" LIBS "${P}/lib/libstb.a")
kestrune_web_lib(nlohmann_json::nlohmann_json INCLUDES "${P}/include")
kestrune_web_lib(glm::glm INCLUDES "${P}/include")
kestrune_web_lib(draco::draco INCLUDES "${P}/include" LIBS "${P}/lib/libdraco.a")
set(RECAST_LIB "${P}/lib/libRecast.a")
set(DETOUR_LIB "${P}/lib/libDetour.a")
set(DETOUR_CROWD_LIB "${P}/lib/libDetourCrowd.a")
set(RECAST_INCLUDE_DIR "${P}/include/recastnavigation")
set(TINYGLTF_INCLUDE_DIR "${P}/include")
kestrune_web_lib(GTest::gtest INCLUDES "${P}/include" LIBS "${P}/lib/libgtest.a")
kestrune_web_lib(GTest::gtest_main LIBS "${P}/lib/libgtest_main.a")
kestrune_web_lib(GTest::gmock INCLUDES "${P}/include" LIBS "${P}/lib/libgmock.a")
kestrune_web_lib(GTest::gmock_main LIBS "${P}/lib/libgmock_main.a")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(GTest_FOUND TRUE)

# Node runs the test binaries (its fetch would try to download the .wasm instead of reading it).
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE STRING "" FORCE)
unset(P)
