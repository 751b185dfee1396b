#pragma once

#include <list>
#include <string>

namespace Common {

// The names of the directory's entries ("." and ".." included) in which the POSIX basic
// regular expression matches anywhere, in byte order; empty when the directory cannot
// be read or the pattern does not compile.
std::list<std::string> scanDirectory(const std::string& directory, const std::string& pattern);

} // namespace Common
