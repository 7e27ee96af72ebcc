# Runs `zorvane-packs check-chart CHART` and compares its output with EXPECTED and its exit code with CODE.
execute_process(COMMAND ${TOOL} check-chart ${CHART} OUTPUT_VARIABLE output RESULT_VARIABLE code)
file(READ ${EXPECTED} expected)
if(NOT code STREQUAL CODE)
  message(FATAL_ERROR "exit code ${code}, wanted ${CODE}; output:\n${output}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output:\n${output}\nwanted:\n${expected}")
endif()
