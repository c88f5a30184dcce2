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
  korvel_unity_batches(${name} ${KORVEL_PRODUCT_UNITY_BYTES})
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

# Unity builds: the files of a target are compiled in batches of about BYTES
# of source, in file order, so that the headers every file includes are read,
# and their inline code compiled, once per batch instead of once per file.
# Files of one target may then share a translation unit: file-local names
# (anonymous namespaces, static functions and constants, macros) need names of
# their own within the target. A clash shows as a redefinition error naming
# both files; KORVEL_UNITY=OFF compiles file by file.
option(KORVEL_UNITY "Compile the files of the program and its test programs in batches (unity build)" ON)
set(KORVEL_PRODUCT_UNITY_BYTES 100000 CACHE STRING "Source bytes per unity batch of a product library (0: one batch)")

# korvel_unity_batches(TARGET BYTES [SKIP REGEX]): puts the target's sources
# in batches; sources matching REGEX stay out of every batch.
function(korvel_unity_batches name limit)
  cmake_parse_arguments(U "" "SKIP" "" ${ARGN})
  get_target_property(src ${name} SOURCES)
  set(batch 0)
  set(bytes 0)
  foreach(file IN LISTS src)
    if(U_SKIP AND file MATCHES "${U_SKIP}")
      set_source_files_properties(${file} PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    file(SIZE ${file} size)
    math(EXPR bytes "${bytes} + ${size}")
    if(limit GREATER 0 AND bytes GREATER limit AND NOT bytes EQUAL size)
      math(EXPR batch "${batch} + 1")
      set(bytes ${size})
    endif()
    set_source_files_properties(${file} TARGET_DIRECTORY ${name} PROPERTIES UNITY_GROUP ${name}_${batch})
  endforeach()
  if(KORVEL_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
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
