# One layer of the game: every header of the layers it may use compiles with
# its include path, and every header of the others is not found at all.
#   cmake -DCOMPILER=... -DLAYER=sim -DINCLUDES="a|b|c" -DALLOWED="x.h|y.h"
#         -DFORBIDDEN="z.h|w.h" -DSOURCE=empty.cpp -P check_layer.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" allowed "${ALLOWED}")
string(REPLACE "|" ";" forbidden "${FORBIDDEN}")
set(flags)
foreach(dir ${includes})
  list(APPEND flags "-I${dir}")
endforeach()

set(failures "")
foreach(header ${allowed} ${forbidden})
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} -include ${header} ${SOURCE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  list(FIND allowed ${header} may)
  if(may GREATER -1)
    if(NOT rc EQUAL 0)
      string(APPEND failures "  ${LAYER} should see ${header}, but it does not compile:\n${out}\n")
    endif()
  elseif(rc EQUAL 0)
    string(APPEND failures "  ${LAYER} sees ${header}, a layer it must not reach\n")
  elseif(NOT out MATCHES "${header}: No such file or directory")
    string(APPEND failures "  ${LAYER} including ${header} fails, but not for want of the header:\n${out}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "Layer ${LAYER}:\n${failures}")
endif()
message(STATUS "Layer ${LAYER}: sees ${ALLOWED}; not ${FORBIDDEN}")
