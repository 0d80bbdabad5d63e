# SPDX-License-Identifier: MIT
# The distribution's hardening of every binary, as dpkg-buildflags gives it with all hardening
# features on: the fortified C library functions (optimised builds only, where they work), the
# stack protector and the format checks when compiling; read-only relocations and immediate
# binding when linking. The build type keeps its own optimisation and debug flags. Flags the
# compiler or linker does not take (another target) are left out, and so is the fortifying
# in builds for the sanitizers and the fuzzer, whose checks it would bypass.
option(VARNHOLT_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
if(VARNHOLT_HARDENING AND DPKG_BUILDFLAGS_EXECUTABLE AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(CheckCXXCompilerFlag)
  include(CheckLinkerFlag)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(hardening_${kind} UNIX_COMMAND "${flags}")
  endforeach()
  list(FILTER hardening_CPPFLAGS INCLUDE REGEX "^-D_FORTIFY_SOURCE=")
  list(FILTER hardening_CXXFLAGS INCLUDE REGEX "^-(fstack-|fcf-|Wformat|Werror=format)")
  list(FILTER hardening_LDFLAGS INCLUDE REGEX "^-Wl,-z,")
  # Each flag is tried with those taken before it (-Werror=format-security needs -Wformat).
  set(taken "")
  foreach(flag IN LISTS hardening_CXXFLAGS)
    string(MAKE_C_IDENTIFIER "VARNHOLT_HARDENING_CXX${flag}" known)
    set(CMAKE_REQUIRED_FLAGS "${taken}")
    check_cxx_compiler_flag(${flag} ${known})
    unset(CMAKE_REQUIRED_FLAGS)
    if(${known})
      add_compile_options(${flag})
      string(APPEND taken " ${flag}")
    endif()
  endforeach()
  if(NOT VARNHOLT_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    foreach(flag IN LISTS hardening_CPPFLAGS)
      add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
    endforeach()
  endif()
  foreach(flag IN LISTS hardening_LDFLAGS)
    string(MAKE_C_IDENTIFIER "VARNHOLT_HARDENING_LD${flag}" known)
    check_linker_flag(CXX ${flag} ${known})
    if(${known})
      add_link_options(${flag})
    endif()
  endforeach()
endif()
