# Compiler launcher, sanitizers and the warnings of our own targets.

if(HOMERIG_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(HOMERIG_CCACHE_PROGRAM ccache)
  if(HOMERIG_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${HOMERIG_CCACHE_PROGRAM})
  endif()
endif()

if(HOMERIG_SANITIZE AND HOMERIG_SANITIZE_THREAD)
  message(FATAL_ERROR "HOMERIG_SANITIZE and HOMERIG_SANITIZE_THREAD cannot be on together")
endif()
# Undefined behaviour stops the program, as an address error does, so a test or a fuzzer fails on
# it rather than printing a line nobody reads.
if(HOMERIG_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(HOMERIG_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(HOMERIG_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HOMERIG_LIBFUZZER needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # The coverage libFuzzer steers by, in every library; the fuzz targets link the fuzzer itself.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings apply to our own targets only (they link homerig_warnings), not to vendored backends.
add_library(homerig_warnings INTERFACE)
# -Wno-restrict: GCC 12 reports false overlaps inside std::string at -O2 and above.
target_compile_options(homerig_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local -Wno-restrict>
  $<$<BOOL:${HOMERIG_WERROR}>:-Werror>)
