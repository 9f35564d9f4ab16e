# Runs a command and checks both how it ended and what it printed (stdout and stderr together);
# ctest's PASS_REGULAR_EXPRESSION alone would pass a run that printed the right lines and then
# failed. Called by sc_command_test as
#   cmake -DEXPECT_EXIT=N [-DEXPECT_OUTPUT=regex] [-DREJECT_OUTPUT=regex] -P RunAndCheck.cmake
#         -- command args...
# The regexes are CMake regexes matched against the whole output, as ctest's would be.
set(command "")
set(seen_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(seen_separator)
    string(REPLACE ";" "\\;" arg "${CMAKE_ARGV${i}}")  # a ';' inside an argument stays in it
    list(APPEND command "${arg}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(seen_separator TRUE)
  endif()
endforeach()
if(NOT command OR NOT DEFINED EXPECT_EXIT)
  message(FATAL_ERROR "usage: cmake -DEXPECT_EXIT=N [-DEXPECT_OUTPUT=re] [-DREJECT_OUTPUT=re] "
                      "-P RunAndCheck.cmake -- command args...")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
message("${output}")

set(failures "")
if(NOT result STREQUAL "${EXPECT_EXIT}")
  string(APPEND failures "exit: expected ${EXPECT_EXIT}, got ${result}\n")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT output MATCHES "${EXPECT_OUTPUT}")
  string(APPEND failures "output does not match: ${EXPECT_OUTPUT}\n")
endif()
if(DEFINED REJECT_OUTPUT AND output MATCHES "${REJECT_OUTPUT}")
  string(APPEND failures "output matches what it must not: ${REJECT_OUTPUT}\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
