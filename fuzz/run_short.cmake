# The test suite's short fuzz run of one target: builds it apart with clang (the suite itself may be
# built with g++) and runs it for SECONDS on its seeds in corpus/<NAME>. Any crash, sanitizer report or
# broken check fails the test.
#   cmake -DNAME=csv -DSOURCE=<fuzz dir> -DBINARY=<build dir> -DCOMPILER=<clang++> -DGENERATOR=<gen> -DSECONDS=60 -P run_short.cmake
foreach(var NAME SOURCE BINARY COMPILER GENERATOR SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_short.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT COMPILER)
  message(FATAL_ERROR "clang++ not found: install the Debian packages clang and libclang-rt-14-dev")
endif()

set(launcher "")
if(LAUNCHER)
  set(launcher "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_BUILD_TYPE=RelWithDebInfo ${launcher}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the fuzz targets failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target fuzz_${NAME} --parallel 2 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building fuzz_${NAME} failed")
endif()

# New inputs go to a scratch folder; the seeds in the tree are only read.
set(scratch ${BINARY}/corpus-run-${NAME})
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
execute_process(COMMAND ${BINARY}/fuzz_${NAME} -max_total_time=${SECONDS} -max_len=4096 -timeout=10
                        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=${BINARY}/${NAME}-
                        ${scratch} ${SOURCE}/corpus/${NAME}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzz_${NAME} found a fault (exit ${rc}); the input is in ${BINARY}/${NAME}-*")
endif()
