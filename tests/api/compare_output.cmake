# Runs PROGRAM in a fresh temporary folder and compares its standard output
# with the file EXPECTED byte for byte.
string(RANDOM LENGTH 12 suffix)
set(work "${CMAKE_CURRENT_BINARY_DIR}/api-run-${suffix}")
file(MAKE_DIRECTORY "${work}")
execute_process(COMMAND "${PROGRAM}" WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE actual RESULT_VARIABLE status)
file(REMOVE_RECURSE "${work}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n---- actual ----\n${actual}\n---- expected ----\n${expected}")
endif()
