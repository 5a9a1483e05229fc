# Runs one JVM test program with checked JNI; fails on a non-zero exit and on any warning the
# JNI checker printed (a pending exception, a bad reference, an invalid string).
file(REMOVE_RECURSE "${WORK_DIR}/${MAIN}")
file(MAKE_DIRECTORY "${WORK_DIR}/${MAIN}")
set(ENV{LACEBLOOM_WRITABLE_DIR} "${WORK_DIR}/${MAIN}")
execute_process(
  COMMAND "${JAVA}" -Xcheck:jni -Djava.awt.headless=true "-Dlacebloom.library=${LIBRARY}"
          "-Dlacebloom.probe=${PROBE}" "-Dlacebloom.work=${WORK_DIR}/${MAIN}"
          "-Dlacebloom.resources=${RESOURCES}" -cp "${CLASSPATH}" "${MAIN}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("${out}")
message("${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${MAIN} exited with ${status}")
endif()
if("${out}${err}" MATCHES "WARNING in native method|FATAL ERROR in native method|JNI local refs")
  message(FATAL_ERROR "${MAIN}: the JNI checker complained")
endif()
