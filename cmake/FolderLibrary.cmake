# The kind of the project's own libraries: shared objects in builds with tests, so that each of
# the many test programs links them instead of copying them, and static archives otherwise, so
# that the programs carry their code. A folder may fix its kind by setting
# STOVANE_FOLDER_LIBRARY_TYPE before it adds its libraries (libtrsimgr's folders stay static:
# the shared library hides their symbols).
if(STOVANE_SHARED_LIBRARIES)
  set(STOVANE_LIBRARY_TYPE SHARED)
else()
  set(STOVANE_LIBRARY_TYPE STATIC)
endif()
set(STOVANE_FOLDER_LIBRARY_TYPE ${STOVANE_LIBRARY_TYPE})

# One library per source folder: every .cpp of the folder belongs to it,
# and its dependencies are declared here so that a wrong-way include fails to link.
function(folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} ${STOVANE_FOLDER_LIBRARY_TYPE} ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/stovane)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/stovane)
  endif()
endfunction()

# One test program per *_test.cpp file of a test folder, each linked with the
# given libraries and the shared test support (test_support unless SUPPORT names another);
# every test case becomes a CTest entry.
function(folder_tests prefix)
  cmake_parse_arguments(ARG "" "SUPPORT" "DEPS" ${ARGN})
  if(NOT ARG_SUPPORT)
    set(ARG_SUPPORT test_support)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(test_source IN LISTS tests)
    get_filename_component(stem ${test_source} NAME_WE)
    set(target ${prefix}_${stem})
    add_executable(${target} ${test_source})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} ${ARG_SUPPORT} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${target} TEST_PREFIX "${prefix}." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()
