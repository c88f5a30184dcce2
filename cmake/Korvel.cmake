# korvel_sources(VAR DIR...): every .cpp below the folders, found again at each
# build so that new files need no edit of a CMakeLists.
function(korvel_sources var)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND all ${found})
  endforeach()
  list(SORT all)
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# korvel_library(NAME SHARED|STATIC DIR LINKS...): a library from the sources
# of its folder; a library with no sources yet is built from an empty unit.
function(korvel_library name kind dir)
  korvel_sources(src ${dir})
  if(NOT src)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "")
    set(src ${empty})
  endif()
  add_library(${name} ${kind} ${src})
  korvel_product_pch(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/inc)
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# The standard library headers that product code includes are parsed once per
# target, from a precompiled header, instead of once per file: they are most
# of every compile unit's text. KORVEL_PCH=OFF compiles without it, which
# shows a file that uses a standard header without including it.
option(KORVEL_PCH "Read the standard headers of product code from a precompiled header" ON)
set(KORVEL_PCH_HEADERS
  <algorithm> <cctype> <cerrno> <climits> <cmath> <cstdarg> <cstddef> <cstdint> <cstdio>
  <cstdlib> <cstring> <functional> <initializer_list> <istream> <map> <memory> <new>
  <ostream> <string> <utility> <vector>)

# korvel_product_pch(TARGET)
function(korvel_product_pch name)
  if(KORVEL_PCH)
    target_precompile_headers(${name} PRIVATE ${KORVEL_PCH_HEADERS})
  endif()
endfunction()

# The optimisation level of the program's own code, where it may differ from
# the build type's: the sanitizer build compiles it at -O0, which the
# sanitizers check best and which compiles in about half the time of -O1.
# The libraries keep the build type's level: their tests are compute-bound
# (geometry, the software rasteriser, record memory). Empty: as built.
set(KORVEL_APP_OPT "" CACHE STRING "Optimisation flag of the program's own code (empty: as built)")

# korvel_app_opt(TARGET)
function(korvel_app_opt name)
  if(KORVEL_APP_OPT)
    target_compile_options(${name} PRIVATE ${KORVEL_APP_OPT})
  endif()
endfunction()
