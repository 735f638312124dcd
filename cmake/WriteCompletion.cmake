# cmake -DCLI=airwright-cli -DOUT=airwright-cli.bash -P WriteCompletion.cmake
execute_process(COMMAND "${CLI}" completion bash OUTPUT_FILE "${OUT}" ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${CLI} completion bash failed: ${error}")
endif()
