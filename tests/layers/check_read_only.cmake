# The drawing units against a read-only world: each compiles with
# WORLD_READ_ONLY, which makes the world's globals const, so a unit that
# assigns to one (or hands it on to be changed) fails here.
#   cmake -DCOMPILER=... -DINCLUDES="a|b" -DSOURCES="x.cpp|y.cpp" -P check_read_only.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" sources "${SOURCES}")
set(flags)
foreach(dir ${includes})
  list(APPEND flags "-I${dir}")
endforeach()
if(NOT sources)
  message(FATAL_ERROR "no drawing units given")
endif()

set(failures "")
foreach(source ${sources})
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only -DWORLD_READ_ONLY ${flags} ${source}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(APPEND failures "  ${source} changes the world (or does not compile against it read-only):\n${out}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "The drawing writes the world:\n${failures}")
endif()
list(LENGTH sources n)
message(STATUS "${n} drawing units read the world and write none of it")
