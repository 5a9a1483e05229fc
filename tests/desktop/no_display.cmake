# Without a display (and without --headless) the program says so, points to --headless and
# exits non-zero, instead of drawing where nobody sees.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${PROGRAM}"
                        --writable-dir "${OUT}" --frames 1
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "ran without a display and said nothing\n${out}\n${err}")
endif()
string(FIND "${err}" "no display" said)
string(FIND "${err}" "--headless" pointed)
if(said EQUAL -1 OR pointed EQUAL -1)
  message(FATAL_ERROR "exit ${rc} without naming the missing display and --headless\n${out}\n${err}")
endif()
