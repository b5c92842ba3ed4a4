# liblzma for the builder's compression, the same version on both platforms:
# Debian's own on Linux; for Windows, a static build of Debian's source
# package of that version, which tools/bootstrap unpacks (never committed).
add_library(sfx_liblzma INTERFACE)
if(NOT WIN32)
  find_package(LibLZMA REQUIRED)
  target_link_libraries(sfx_liblzma INTERFACE LibLZMA::LibLZMA)
  return()
endif()

set(SFX_XZ_SOURCE ${CMAKE_SOURCE_DIR}/build/deps/xz-utils CACHE PATH
    "Debian's xz-utils source, unpacked by tools/bootstrap")
if(NOT EXISTS ${SFX_XZ_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No xz-utils source in ${SFX_XZ_SOURCE}: run tools/bootstrap")
endif()

# The source's own CMake, for liblzma alone: no tests of its own in ours, no DLL.
function(sfx_add_liblzma)
  set(BUILD_TESTING OFF)
  set(BUILD_SHARED_LIBS OFF)
  add_subdirectory(${SFX_XZ_SOURCE} ${CMAKE_BINARY_DIR}/liblzma EXCLUDE_FROM_ALL)
endfunction()
sfx_add_liblzma()
# Its headers are private to its own targets there.
target_include_directories(sfx_liblzma INTERFACE ${SFX_XZ_SOURCE}/src/liblzma/api)
target_link_libraries(sfx_liblzma INTERFACE liblzma)
