# Independent geometry oracles for the geometry tests and benchmarks: Clipper,
# Boost.Geometry, GEOS and CGAL. All are optional: with KORVEL_ORACLES=OFF,
# or where a package is missing, the build goes on and the tests that need
# the oracle skip themselves.
#
# korvel_oracles: the packages found (include paths, libraries and one
#   KORVEL_HAVE_<NAME> definition each).
# korvel_oracle_units: one small unit per oracle (tests/oracles/) behind the
#   plain functions of tests/oracles/oracles.h, so that the files that use an
#   oracle include only that light header.
option(KORVEL_ORACLES "Use the optional oracle libraries in tests and benchmarks" ON)

add_library(korvel_oracles INTERFACE)
if(KORVEL_ORACLES)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(POLYCLIPPING QUIET IMPORTED_TARGET polyclipping)
  endif()
  find_package(Boost QUIET)
  find_package(GEOS QUIET CONFIG)
  set(CGAL_DO_NOT_WARN_ABOUT_CMAKE_BUILD_TYPE TRUE CACHE INTERNAL "")
  find_package(CGAL QUIET)
endif()
set(korvel_oracle_list)
if(POLYCLIPPING_FOUND)
  target_link_libraries(korvel_oracles INTERFACE PkgConfig::POLYCLIPPING)
  target_compile_definitions(korvel_oracles INTERFACE KORVEL_HAVE_CLIPPER=1)
  list(APPEND korvel_oracle_list Clipper)
endif()
if(Boost_FOUND)
  target_link_libraries(korvel_oracles INTERFACE Boost::headers)
  target_compile_definitions(korvel_oracles INTERFACE KORVEL_HAVE_BOOST=1 BOOST_ALLOW_DEPRECATED_HEADERS)
  list(APPEND korvel_oracle_list Boost.Geometry)
endif()
if(GEOS_FOUND)
  target_link_libraries(korvel_oracles INTERFACE GEOS::geos_c)
  target_compile_definitions(korvel_oracles INTERFACE KORVEL_HAVE_GEOS=1)
  list(APPEND korvel_oracle_list GEOS)
endif()
if(CGAL_FOUND)
  list(APPEND korvel_oracle_list CGAL)
endif()
message(STATUS "Oracles: ${korvel_oracle_list}")

set(dir ${PROJECT_SOURCE_DIR}/tests/oracles)
# A build may reuse the oracle units another build of the same sources with
# the same compiler made (CI's sanitizer build takes those of its optimised
# build: they are plain, uninstrumented code).
set(KORVEL_ORACLE_UNITS_LIBRARY "" CACHE FILEPATH "Prebuilt oracle units to link instead of compiling them")
if(KORVEL_ORACLE_UNITS_LIBRARY)
  add_library(korvel_oracle_units STATIC IMPORTED GLOBAL)
  set_target_properties(korvel_oracle_units PROPERTIES IMPORTED_LOCATION ${KORVEL_ORACLE_UNITS_LIBRARY})
  target_include_directories(korvel_oracle_units INTERFACE ${dir} ${PROJECT_SOURCE_DIR}/inc)
  target_link_libraries(korvel_oracle_units INTERFACE korvel_oracles)
  if(CGAL_FOUND)
    target_link_libraries(korvel_oracle_units INTERFACE CGAL::CGAL)
  endif()
  return()
endif()

set(boost_units ${dir}/boost_geometry.cpp ${dir}/boost_geometry_overlay.cpp ${dir}/boost_geometry_relate.cpp)
add_library(korvel_oracle_units STATIC EXCLUDE_FROM_ALL ${dir}/clipper.cpp ${dir}/geos.cpp)
target_include_directories(korvel_oracle_units PUBLIC ${dir} ${PROJECT_SOURCE_DIR}/inc)
target_link_libraries(korvel_oracle_units PRIVATE korvel_oracles)
# The oracles' own checks stay on in every build (the arc oracle relies on
# CGAL's precondition exceptions), and their code is optimised alike in every
# configuration.
target_compile_options(korvel_oracle_units PRIVATE -UNDEBUG -O1)
# The Boost.Geometry units share their headers through a precompiled header.
if(Boost_FOUND)
  add_library(korvel_oracle_boost OBJECT EXCLUDE_FROM_ALL ${boost_units})
  target_include_directories(korvel_oracle_boost PRIVATE ${dir} ${PROJECT_SOURCE_DIR}/inc)
  target_link_libraries(korvel_oracle_boost PRIVATE korvel_oracles)
  target_compile_options(korvel_oracle_boost PRIVATE -UNDEBUG -O1)
  target_precompile_headers(korvel_oracle_boost PRIVATE ${dir}/boost_geometry_types.h)
  target_sources(korvel_oracle_units PRIVATE $<TARGET_OBJECTS:korvel_oracle_boost>)
else()
  target_sources(korvel_oracle_units PRIVATE ${boost_units})
endif()
if(NOT CGAL_FOUND)
  target_sources(korvel_oracle_units PRIVATE ${dir}/cgal.cpp ${dir}/cgal_minkowski.cpp)
  return()
endif()
# The CGAL unit (CGAL is header-only) is compiled on its own, with its own
# definitions. Its templates make it the slowest unit of the tree, so it
# reads the CGAL headers from a precompiled header of its own, goes without
# debug information and is not optimised: the arc oracle then runs about
# twice as long (seconds), and compiles in half the time. (Split, each part
# would instantiate the arrangement's overlay again.) The arrangement's
# iterators cast the records it allocated to derived handle types that add
# no members; the dynamic-type check reports each cast, so that one check is
# off in this unit.
add_library(korvel_oracle_cgal OBJECT EXCLUDE_FROM_ALL ${dir}/cgal.cpp ${dir}/cgal_minkowski.cpp)
target_include_directories(korvel_oracle_cgal PRIVATE ${dir} ${PROJECT_SOURCE_DIR}/inc)
target_link_libraries(korvel_oracle_cgal PRIVATE korvel_oracles CGAL::CGAL)
target_compile_definitions(korvel_oracle_cgal PRIVATE KORVEL_HAVE_CGAL=1)
target_compile_options(korvel_oracle_cgal PRIVATE -UNDEBUG -O0 -g0)
if(KORVEL_SANITIZE)
  target_compile_options(korvel_oracle_cgal PRIVATE -fno-sanitize=vptr)
endif()
target_precompile_headers(korvel_oracle_cgal PRIVATE <CGAL/Exact_predicates_exact_constructions_kernel.h>
  <CGAL/General_polygon_set_2.h> <CGAL/Gps_circle_segment_traits_2.h>)
target_sources(korvel_oracle_units PRIVATE $<TARGET_OBJECTS:korvel_oracle_cgal>)
target_link_libraries(korvel_oracle_units PRIVATE CGAL::CGAL)
