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

# A library of the project of the given kind over its sources (an interface when it has none),
# with its dependencies, and its twin of the linked-in layout (LinkedLayout.cmake).
function(project_library name)
  cmake_parse_arguments(ARG "" "TYPE" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} ${ARG_TYPE} ${ARG_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/stovane)
  library_twin(${name} DEPS ${ARG_DEPS})
endfunction()

# One library per source folder: every .cpp of the folder belongs to it,
# and its dependencies are declared here so that a wrong-way include fails to link.
function(folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY STOVANE_FOLDER_LIBRARIES ${name})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  project_library(${name} TYPE ${STOVANE_FOLDER_LIBRARY_TYPE} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()

# The table of layers (FolderLayers.txt): each row's folder, layer rank and the folders it may
# use, kept as STOVANE_LAYER_<folder>_RANK, _BELOW (the row stands for its subfolders too) and
# _ALLOWED. Continuation lines (starting with a blank) add to the row above.
function(read_folder_layers)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/FolderLayers.txt lines)
  set(layers "")
  set(folders "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    endif()
    string(REGEX MATCHALL "[^ ]+" words "${line}")
    if(NOT line MATCHES "^ ")
      list(POP_FRONT words folder layer)
      set(below FALSE)
      if(folder MATCHES "/\\.\\.\\.$")
        string(REGEX REPLACE "/\\.\\.\\.$" "" folder "${folder}")
        set(below TRUE)
      endif()
      if(NOT layer IN_LIST layers)
        list(APPEND layers ${layer})
      endif()
      list(FIND layers ${layer} rank)
      list(APPEND folders ${folder})
      set(STOVANE_LAYER_${folder}_RANK ${rank} PARENT_SCOPE)
      set(STOVANE_LAYER_${folder}_BELOW ${below} PARENT_SCOPE)
      set(allowed_${folder} "")
    endif()
    list(TRANSFORM words REPLACE "/\\.\\.\\.$" "")
    list(APPEND allowed_${folder} ${words})
    set(STOVANE_LAYER_${folder}_ALLOWED ${allowed_${folder}} PARENT_SCOPE)
  endforeach()
  set(STOVANE_LAYER_FOLDERS ${folders} PARENT_SCOPE)
endfunction()

# The table's row for a folder of the tree: its own, else the nearest one above it that stands
# for its subfolders; empty when none does.
function(folder_layer_row folder out)
  set(probe ${folder})
  while(NOT probe STREQUAL "" AND NOT probe STREQUAL ".")
    if(probe IN_LIST STOVANE_LAYER_FOLDERS AND (probe STREQUAL folder OR STOVANE_LAYER_${probe}_BELOW))
      set(${out} ${probe} PARENT_SCOPE)
      return()
    endif()
    get_filename_component(probe ${probe} DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Run when the whole tree is read: every folder library whose folder has a row may depend only
# on libraries of its own folder or of the folders its row allows, so that a dependency against
# the layers stops the configuration.
function(check_folder_layers)
  read_folder_layers()
  get_property(libraries GLOBAL PROPERTY STOVANE_FOLDER_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_target_property(source_dir ${library} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    folder_layer_row(${folder} row)
    if(row STREQUAL "")
      continue()
    endif()
    get_target_property(deps ${library} INTERFACE_LINK_LIBRARIES)
    foreach(dep IN LISTS deps)
      if(NOT TARGET ${dep})
        continue()
      endif()
      get_target_property(imported ${dep} IMPORTED)
      get_target_property(dep_dir ${dep} SOURCE_DIR)
      if(imported OR NOT dep_dir)
        continue()
      endif()
      file(RELATIVE_PATH dep_folder ${PROJECT_SOURCE_DIR} ${dep_dir})
      folder_layer_row(${dep_folder} dep_row)
      if(dep_row STREQUAL "" OR dep_row STREQUAL row OR dep_row IN_LIST STOVANE_LAYER_${row}_ALLOWED)
        continue()
      endif()
      if("lower" IN_LIST STOVANE_LAYER_${row}_ALLOWED AND STOVANE_LAYER_${dep_row}_RANK LESS STOVANE_LAYER_${row}_RANK)
        continue()
      endif()
      message(FATAL_ERROR "${library} (${folder}) depends on ${dep} (${dep_folder}), "
                          "which the table of layers in cmake/FolderLayers.txt does not allow")
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER CALL check_folder_layers)

# One test program per *_test.cpp file of a test folder, each linked with the
# given libraries and the shared test support (test_support unless SUPPORT names another);
# every test case becomes a CTest entry, given 120 s, or 600 s in the programs LONG names. The
# entries of the programs BLACK_BOX names, whose tests only run the built programs, carry the
# label black-box.
function(folder_tests prefix)
  cmake_parse_arguments(ARG "" "SUPPORT" "DEPS;LONG;BLACK_BOX" ${ARGN})
  if(NOT ARG_SUPPORT)
    set(ARG_SUPPORT test_support)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(test_source IN LISTS tests)
    get_filename_component(stem ${test_source} NAME_WE)
    set(target ${prefix}_${stem})
    add_executable(${target} ${test_source})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} ${ARG_SUPPORT} GTest::gmock GTest::gtest_main)
    set(timeout 120)
    if(stem IN_LIST ARG_LONG)
      set(timeout 600)
    endif()
    set(labels "")
    if(stem IN_LIST ARG_BLACK_BOX)
      set(labels black-box)
    endif()
    gtest_discover_tests(${target} TEST_PREFIX "${prefix}." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout}
                         LABELS "${labels}")
  endforeach()
endfunction()
