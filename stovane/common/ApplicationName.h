#pragma once

#include "common/String.h"

namespace Common {

// The base name of the program's own files: the default log file is this name followed by
// ".log", XML documents add ".xml".
Common::string getApplicationName();

} // namespace Common
