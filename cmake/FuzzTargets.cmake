# The libFuzzer build (STOVANE_FUZZ=ON, clang only): every library of the tree is instrumented
# for coverage and built with the address and undefined-behaviour sanitizers; each fuzz target
# links the fuzzer's own main.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "STOVANE_FUZZ=ON needs clang: configure with CC=clang CXX=clang++")
endif()
# The display-text table is one array of some two thousand entries, deeper than clang's
# default bracket depth.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined -fbracket-depth=4096)
add_link_options(-fsanitize=address,undefined)

# One fuzz target from <Name>Fuzz.cpp, named fuzz_<name>, linked with the given libraries;
# its seed corpus is corpus/<name>/ beside the source.
function(fuzz_target name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(target fuzz_${name})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/stovane
                             ${PROJECT_SOURCE_DIR}/tests)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(${target} PRIVATE STOVANE_MACHINES="${PROJECT_SOURCE_DIR}/machines")
  set_property(GLOBAL APPEND PROPERTY STOVANE_FUZZ_TARGETS ${target})
endfunction()
