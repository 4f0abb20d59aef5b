# Fails when a folder includes a layer that stands on it, when Qt appears outside views/ and host/,
# or when anything but the host names platform/local.
#
#   cmake -DSOURCE_DIR=<src folder> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

set(layers platform kernel gifi records checks editor exchange views host)
set(faults "")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
if(NOT files)
  message(FATAL_ERROR "No sources under ${SOURCE_DIR}")
endif()

foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" layer ${file})
  list(FIND layers ${layer} rank)
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^#include ")
  foreach(include IN LISTS includes)
    if(include MATCHES "<Q" AND NOT layer MATCHES "^(views|host)$")
      string(APPEND faults "\n  ${file}: Qt belongs in views/ and host/: ${include}")
    elseif(include MATCHES "\"platform/local/" AND NOT file MATCHES "^(host|platform/local)/")
      string(APPEND faults "\n  ${file}: only the host names platform/local: ${include}")
    elseif(include MATCHES "\"([^/\"]+)/")
      list(FIND layers ${CMAKE_MATCH_1} included_rank)
      if(included_rank EQUAL -1 OR included_rank GREATER rank)
        string(APPEND faults "\n  ${file}: ${layer}/ may not use ${CMAKE_MATCH_1}/: ${include}")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Layer faults:${faults}")
endif()
