#pragma once

#include <string>
#include <vector>

// Where the information-manager library is loaded from. stovane runs as root, so the
// library is never looked up through the loader's search path: it is taken by absolute path
// from a directory fixed relative to the running program, in the build tree
// (<build>/stovane/stovane beside <build>/libtrsimgr/libtrsimgr.so) and in the installed
// layout (<prefix>/bin/stovane beside <prefix>/lib/libtrsimgr.so).
namespace LibraryLocation {

inline constexpr const char* LIBRARY_FILE_NAME = "libtrsimgr.so";

// Directories of the library, relative to the directory of the running program, in the
// order they are tried.
inline constexpr const char* LIBRARY_DIRECTORIES[] = {"../libtrsimgr", "../lib"};

// The absolute paths to try, in order; empty when the running program cannot be found.
std::vector<std::string> candidatePaths();

} // namespace LibraryLocation
