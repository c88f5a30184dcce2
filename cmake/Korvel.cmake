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
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/inc)
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
