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
# -Wconversion and -Wsign-conversion: a value that may not fit where it goes (a negative amount
# into a size, 64-bit money into an int) is converted on purpose, with its range checked.
target_compile_options(homerig_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers
  -Wpedantic -Wconversion -Wsign-conversion
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local -Wno-restrict>
  $<$<BOOL:${HOMERIG_WERROR}>:-Werror>)

# Debian's build flags (dpkg-buildflags, with every hardening feature): fortified libc calls,
# stack protector, read-only relocations bound at start. The packages and the dev tree build with
# them, so the tests read back hardened packages; the clang presets do without (the sanitizers
# replace them). The file-prefix map is left out: it would make the debug info's source paths
# relative, and a debugger in a build tree could not find the sources.
option(HOMERIG_DEBIAN_BUILDFLAGS "Compile and link with Debian's hardening flags (dpkg-buildflags)"
  OFF)
if(HOMERIG_DEBIAN_BUILDFLAGS)
  find_program(HOMERIG_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${HOMERIG_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "-ffile-prefix-map=[^ ]*" "" flags_${kind} "${flags_${kind}}")
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${flags_CPPFLAGS} ${flags_CXXFLAGS}")
  # In dpkg-buildflags' hardening set from dpkg 1.22 on, where the processor has them.
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "HOMERIG_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      string(APPEND CMAKE_CXX_FLAGS " ${flag}")
    endif()
  endforeach()
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${flags_LDFLAGS}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${flags_LDFLAGS}")
endif()
