# Plays the script headless and checks that the tap reached the menu and the frames were saved.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${PROGRAM}" --headless --verbose --demo --writable-dir "${OUT}/data"
                        --script "${SCRIPT}" --screenshot "${OUT}/last.png"
                WORKING_DIRECTORY "${OUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit ${rc}\n${out}\n${err}")
endif()
string(FIND "${out}" "demo: spin" tapped)
if(tapped EQUAL -1)
  message(FATAL_ERROR "the tap did not reach the menu item\n${out}")
endif()
foreach(png before.png after.png last.png)
  file(READ "${OUT}/${png}" head LIMIT 4 HEX)
  if(NOT head STREQUAL "89504e47")
    message(FATAL_ERROR "${png} is not a PNG")
  endif()
endforeach()
