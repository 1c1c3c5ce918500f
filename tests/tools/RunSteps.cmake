# run(COMMAND...): runs one step of a test script and fails the test with the
# step's output when it exits with anything but 0.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} exited with ${status}: ${output}${errors}")
  endif()
  message(STATUS "${output}")
endfunction()
