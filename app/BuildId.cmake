# Writes BuildId.h naming the build a replay was recorded by: the commit the tree was built
# from, plus a short digest of the uncommitted changes when there are any. Run at every build;
# the header changes (and the one file that includes it rebuilds) only when the id does.
execute_process(COMMAND git -C ${SOURCE} rev-parse --short=12 HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR commit STREQUAL "")
  set(id "unknown")
else()
  execute_process(COMMAND git -C ${SOURCE} diff HEAD
    OUTPUT_VARIABLE changes RESULT_VARIABLE failed ERROR_QUIET)
  set(id "${commit}")
  if(NOT failed AND NOT changes STREQUAL "")
    string(SHA1 digest "${changes}")
    string(SUBSTRING "${digest}" 0 8 digest)
    set(id "${commit}+${digest}")
  endif()
endif()
file(WRITE ${OUT}.tmp "#define SC_BUILD_ID \"${id}\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
file(REMOVE ${OUT}.tmp)
