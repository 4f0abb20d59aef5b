# Compiler settings shared by every target.

option(KORVAN_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# The program finds its system files here, relative to its own folder.
set(KORVAN_SYSTEM_DIR ${PROJECT_BINARY_DIR}/share/korvan)

# Rule tables use designated initialisers and leave out the fields that keep their default.
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers -fsigned-char)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 raises these inside std::string and std::optional when it optimises.
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endif()

option(KORVAN_FUZZ "Build the fuzz targets for libFuzzer (clang only)" OFF)

if(KORVAN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main. The warnings
# that clang has and GCC lacks are the normal build's business, not a reason to stop fuzzing.
if(KORVAN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link -Wno-error)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The settings let several checkouts, and precompiled headers, share one cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
endif()

# Each segment starts on a page of its own: mold 1.10 can otherwise begin the read-only part of the data
# a few bytes before the first page that it maps, and the loader then refuses the program, as it happens,
# by the length of what precedes it.
find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()
