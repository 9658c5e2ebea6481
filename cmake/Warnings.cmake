# Project-wide warning set, applied to our own targets only. Warnings are errors while there are none, so a
# new one is mended where it appears (-DZX_WERROR=OFF builds anyway, to look at several at once).
option(ZX_WERROR "Treat warnings in the project's own code as errors" ON)
function(zx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(ZX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
