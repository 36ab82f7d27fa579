# Compiles a file holding one include with a library's own include paths (cmake -P):
#   -DCOMPILER=... -DINCLUDES=<directories, |-separated> -DHEADER=ui/Button.h -DEXPECT=found|missing -DOUT=<file>
# "missing" passes when the compiler stops at that include because no include path holds it.
file(WRITE ${OUT} "#include \"${HEADER}\"\n")
string(REPLACE "|" ";" INCLUDES "${INCLUDES}")
set(flags)
foreach(dir ${INCLUDES})
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} -x c++ ${OUT}
  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(EXPECT STREQUAL "found")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile with these include paths:\n${errors}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "${HEADER} compiled, but its folder is not one this library may use")
elseif(NOT errors MATCHES "${HEADER}: No such file")
  message(FATAL_ERROR "${HEADER} failed for another reason than its missing include path:\n${errors}")
endif()
