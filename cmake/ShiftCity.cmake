# A test's time limit: the sanitizers run the game several times slower, so they get three times
# as long.
if(SC_SANITIZE)
  set(SC_TEST_TIMEOUT 900)
else()
  set(SC_TEST_TIMEOUT 300)
endif()

# Small helpers so that each folder's CMakeLists stays a few lines long.

set(SC_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# SC_SKIP_DIRS: folders (relative to the top, e.g. "engine/physics;tests/engine/physics") to
# leave out of a build, for working on one part while another is torn up.
set(SC_SKIP_DIRS "" CACHE STRING "Folders to leave out of the build")

function(sc_add_subdirectory_if_present dir)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(rel IN_LIST SC_SKIP_DIRS)
    return()
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# sc_library(name SOURCES a.cpp ... [DEPS lib ...] [PRIVATE_DEPS lib ...])
function(sc_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SC_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY SC_ALL_LIBS ${name})
endfunction()

# sc_test(name SOURCES a.cpp ... [DEPS lib ...] [LABELS label ...])
# One binary per area; each gtest case becomes its own ctest entry named Suite.Case.
function(sc_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${SC_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} sc_test_support GTest::gmock GTest::gtest_main)
  set(labels ${A_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  if("threads" IN_LIST labels)
    set_property(GLOBAL APPEND PROPERTY SC_THREAD_TESTS ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT ${SC_TEST_TIMEOUT})
endfunction()

# sc_command_test(name EXIT code [OUTPUT regex] [REJECT regex] [LABELS label ...]
#                 COMMAND cmd args...)
# A test that passes only when cmd exits with `code` and its output (stdout and stderr
# together) matches OUTPUT and does not match REJECT; ctest's own PASS_REGULAR_EXPRESSION
# would ignore the exit code. A target name as cmd means its built file. (Empty arguments are
# dropped.)
function(sc_command_test name)
  cmake_parse_arguments(A "" "EXIT;OUTPUT;REJECT" "LABELS;COMMAND" ${ARGN})
  set(checks -DEXPECT_EXIT=${A_EXIT})
  if(DEFINED A_OUTPUT)
    list(APPEND checks "-DEXPECT_OUTPUT=${A_OUTPUT}")
  endif()
  if(DEFINED A_REJECT)
    list(APPEND checks "-DREJECT_OUTPUT=${A_REJECT}")
  endif()
  list(POP_FRONT A_COMMAND cmd)
  if(TARGET ${cmd})
    set(cmd $<TARGET_FILE:${cmd}>)
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${checks}
    -P ${PROJECT_SOURCE_DIR}/cmake/RunAndCheck.cmake -- ${cmd} ${A_COMMAND})
  set(labels ${A_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${SC_TEST_TIMEOUT})
endfunction()
