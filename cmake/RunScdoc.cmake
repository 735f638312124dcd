# cmake -DSCDOC=scdoc -DIN=page.scd -DOUT=page.1 -P RunScdoc.cmake
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${IN}" OUTPUT_FILE "${OUT}" ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "scdoc could not read ${IN}: ${error}")
endif()
