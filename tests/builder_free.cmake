# The code the stub links, its tests and the fixtures they share include no
# header of the builder's, so that a change to the builder never reaches them.
# cmake -DTOP=<source folder> -P builder_free.cmake
file(GLOB_RECURSE shared RELATIVE ${TOP} ${TOP}/base/* ${TOP}/platform/* ${TOP}/common/*
  ${TOP}/stub/*)
file(GLOB support RELATIVE ${TOP} ${TOP}/tests/support/*.h ${TOP}/tests/support/*.cpp)
foreach(file IN LISTS shared support)
  if(file MATCHES "\\.(h|cpp)$")
    file(STRINGS ${TOP}/${file} includes REGEX "^#include \"([^\"]*/)?builder/")
    foreach(line IN LISTS includes)
      message(SEND_ERROR "${file}: ${line}")
    endforeach()
  endif()
endforeach()
