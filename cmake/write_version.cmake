# Writes the version file when the commit changed (run on every build, touches the file only then, so a
# build without a new commit recompiles nothing). Arguments: SOURCE_DIR, TEMPLATE, OUTPUT, ZX_VERSION.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=9 HEAD OUTPUT_VARIABLE ZX_COMMIT
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR ZX_COMMIT STREQUAL "")
  set(ZX_COMMIT "unknown")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE dirty OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT dirty STREQUAL "")
    string(APPEND ZX_COMMIT "+")
  endif()
endif()
configure_file("${TEMPLATE}" "${OUTPUT}.new" @ONLY)
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUTPUT}.new" "${OUTPUT}")
file(REMOVE "${OUTPUT}.new")
