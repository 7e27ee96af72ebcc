# Compiler settings shared by every target: exact arithmetic, warnings as errors, fast links.
option(ZV_BUILD_TESTS "Build the tests" ON)
option(ZV_BUILD_BENCH "Build the benchmarks" ON)
set(ZV_SANITIZE "" CACHE STRING "Sanitizers: empty, address, thread")
option(ZV_FUZZ "Build the fuzz targets as libFuzzer programs (clang), everything with coverage and ASan" OFF)

find_program(ZV_CCACHE ccache)
if(ZV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${ZV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZV_CCACHE})
endif()

# Line tables are enough for backtraces and sanitizer reports and keep a whole build a few gigabytes on disk;
# the debug preset asks for full debug information, for the debugger.
option(ZV_FULL_DEBUG_INFO "Full debug information instead of line tables only" OFF)
if(NOT ZV_FULL_DEBUG_INFO)
  add_compile_options(-g1)
endif()

# Thin archives: a library names its objects instead of holding a second copy of them.
foreach(language C CXX)
  set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

find_program(ZV_MOLD mold)
if(ZV_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Scores and timing rest on float staying float: no contraction into fused multiply-add, no fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wall> $<$<COMPILE_LANGUAGE:CXX>:-Wextra>
                    $<$<COMPILE_LANGUAGE:CXX>:-Werror> $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)

# The sanitizers' instrumentation misleads g++'s flow analysis into "may be used uninitialised" warnings about
# library code (std::optional of a JSON value); the release build keeps the warning.
if(ZV_SANITIZE)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-maybe-uninitialized>)
endif()

if(ZV_FUZZ)
  # clang warns about things g++ does not; the g++ builds hold the line on warnings, this one only looks for faults.
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer -Wno-error)
  add_link_options(-fsanitize=address,undefined)
elseif(ZV_SANITIZE STREQUAL "address")
  # Null pointers are caught by the address sanitizer as a bad access with its stack; leaving out the null and
  # alignment checks of the undefined-behaviour one halves the objects. Programs are not position independent, which
  # spares a third of their size in relocations.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=alignment,null -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined -no-pie)
elseif(ZV_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
