# cmake -DCLI=airwright-cli -DTEMPLATE=page.scd.in -DOUT=page.scd -P FillManReference.cmake
# Puts the program's own command reference where the page says @COMMANDS@.
execute_process(COMMAND "${CLI}" manual-reference OUTPUT_VARIABLE reference ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CLI} manual-reference failed: ${error}")
endif()
file(READ "${TEMPLATE}" page)
string(REPLACE "@COMMANDS@" "${reference}" page "${page}")
file(WRITE "${OUT}" "${page}")
