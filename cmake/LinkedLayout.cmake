# The linked-in layout. Built with -DSTOVANE_TESTS=OFF, as a package builds them, the project's
# libraries are static archives linked into each program, and libtrsimgr.so carries its own copy
# of what it uses of them (the platform's host choice and count of command lines), which it
# hides. Builds with tests make the libraries shared objects, so that program and library would
# share one copy; so that the tests also run the layout a package ships, each library then has a
# twin, <name>_linked: a static archive of the very same objects (only the programs' own entry
# files are compiled again), linked with the twins of its dependencies. The programs of that layout are defined by the same
# code as the ordinary ones (layout_targets) and are written under linked/ in the build tree,
# where linked/stovane/stovane loads linked/libtrsimgr/libtrsimgr.so.
if(STOVANE_TESTS AND STOVANE_SHARED_LIBRARIES)
  set(STOVANE_LINKED_TWINS ON)
else()
  set(STOVANE_LINKED_TWINS OFF)
endif()
set(STOVANE_LINKED_ROOT ${PROJECT_BINARY_DIR}/linked)

# The libraries of the linked-in layout for the given ones: each one's twin where it has one. A
# library not defined yet (one whose folder comes later in the tree) is taken at generation,
# when every twin is known.
function(linked_names out)
  set(names "")
  foreach(library IN LISTS ARGN)
    if(TARGET ${library}_linked)
      list(APPEND names ${library}_linked)
    elseif(TARGET ${library} OR library MATCHES "::")
      list(APPEND names ${library})
    else()
      list(APPEND names "$<IF:$<TARGET_EXISTS:${library}_linked>,${library}_linked,${library}>")
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The twin of a project library (project_library in FolderLibrary.cmake) over the twins of
# `deps`: the library's own objects in a static archive, or an interface for a library without
# sources. Built only for a program of the linked-in layout.
function(library_twin name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT STOVANE_LINKED_TWINS)
    return()
  endif()
  linked_names(deps ${ARG_DEPS})
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    add_library(${name}_linked INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${name}_linked STATIC EXCLUDE_FROM_ALL $<TARGET_OBJECTS:${name}>)
    # A thin archive: it names the objects instead of holding a second copy of them.
    set_property(TARGET ${name}_linked PROPERTY STATIC_LIBRARY_OPTIONS --thin)
    set(scope PUBLIC)
  endif()
  target_link_libraries(${name}_linked ${scope} ${deps})
  target_include_directories(${name}_linked ${scope} $<TARGET_PROPERTY:${name},INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()

# Defines a program or library of the deliverables through `definer`, called as
# `definer(<target> <libraries>...)`: once as `target` over `LIBRARIES`, and, where the
# libraries have twins, once more as <target>_linked over their twins, with the same file name
# under linked/ at the place the first one has in the build tree. All that makes up the target
# (sources, link options, export map) belongs in `definer`, so that both layouts have it.
function(layout_targets definer target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  cmake_language(CALL ${definer} ${target} ${ARG_LIBRARIES})
  if(NOT STOVANE_LINKED_TWINS)
    return()
  endif()
  linked_names(libraries ${ARG_LIBRARIES})
  cmake_language(CALL ${definer} ${target}_linked ${libraries})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(output RUNTIME_OUTPUT_DIRECTORY)
  elseif(type STREQUAL "SHARED_LIBRARY")
    set(output LIBRARY_OUTPUT_DIRECTORY)
  else()
    return()
  endif()
  get_target_property(folder ${target} ${output})
  if(NOT folder)
    set(folder ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  file(RELATIVE_PATH place ${PROJECT_BINARY_DIR} ${folder})
  set_target_properties(${target}_linked PROPERTIES OUTPUT_NAME ${target} ${output} ${STOVANE_LINKED_ROOT}/${place})
endfunction()

# The target of the linked-in layout that stands for `target`: its twin, or the target itself
# where the libraries are linked in already.
function(linked_layout_target out target)
  if(TARGET ${target}_linked)
    set(${out} ${target}_linked PARENT_SCOPE)
  else()
    set(${out} ${target} PARENT_SCOPE)
  endif()
endfunction()

# A test file of the tree built once more as <prefix>_<stem>, with the given libraries, for the
# linked-in layout: each of the named cases becomes a CTest entry <prefix>.<case>, which fails
# when the file no longer has that case. The caller points the program at the binaries of the
# layout by its compile definitions.
function(linked_layout_tests prefix source)
  cmake_parse_arguments(ARG "" "" "CASES;DEPS" ${ARGN})
  get_filename_component(stem ${source} NAME_WE)
  set(target ${prefix}_${stem})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  foreach(name IN LISTS ARG_CASES)
    add_test(NAME ${prefix}.${name} COMMAND ${target} --gtest_filter=${name})
    set_tests_properties(${prefix}.${name} PROPERTIES TIMEOUT 120 FAIL_REGULAR_EXPRESSION "Running 0 tests")
  endforeach()
endfunction()
