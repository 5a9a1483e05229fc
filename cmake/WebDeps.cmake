# The libraries of the WebAssembly build, built from Debian's sources by scripts/web-deps.sh into
# a cache outside the build tree, and offered under the same target names the native build gets
# from pkg-config. Linked by full path: emcc maps -lSDL2 and the like to its downloading ports.
if(NOT LACEBLOOM_WEB_DEPS)
  if(DEFINED ENV{LACEBLOOM_WEB_DEPS})
    set(LACEBLOOM_WEB_DEPS "$ENV{LACEBLOOM_WEB_DEPS}")
  endif()
endif()
if(NOT LACEBLOOM_WEB_DEPS OR NOT EXISTS "${LACEBLOOM_WEB_DEPS}/.complete")
  # Builds them the first time (a few minutes), then only prints where they are.
  execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/web-deps.sh"
                  OUTPUT_VARIABLE _web_deps_out RESULT_VARIABLE _web_deps_rc
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _web_deps_rc EQUAL 0)
    message(FATAL_ERROR "scripts/web-deps.sh failed")
  endif()
  string(REGEX REPLACE ".*\n" "" _web_deps_out "${_web_deps_out}")
  set(LACEBLOOM_WEB_DEPS "${_web_deps_out}" CACHE PATH "Prefix of the WebAssembly libraries" FORCE)
endif()
message(STATUS "WebAssembly libraries: ${LACEBLOOM_WEB_DEPS}")
set(_p "${LACEBLOOM_WEB_DEPS}")

function(lacebloom_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_libs)
  foreach(lib IN LISTS ARGN)
    if(NOT EXISTS "${_p}/lib/${lib}.a")
      message(FATAL_ERROR "${_p}/lib/${lib}.a is missing: remove ${_p} and run scripts/web-deps.sh")
    endif()
    list(APPEND _libs "${_p}/lib/${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_p}/include/SDL2;${_p}/include"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

# In link order: each library before the ones it uses.
lacebloom_web_target(PkgConfig::SDL2 libSDL2_mixer libSDL2_ttf libfreetype libSDL2_image libSDL2 libz)
lacebloom_web_target(PkgConfig::JANSSON libjansson)
lacebloom_web_target(PkgConfig::PUGIXML libpugixml)
lacebloom_web_target(ZLIB::ZLIB libz)
# No curl (the browser's fetch does HTTP) and no threads (none without cross-origin isolation).
add_library(PkgConfig::CURL INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
