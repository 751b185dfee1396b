#pragma once

#include "common/String.h"

namespace Common {

// The text that the C library's formatted output writes for the format and its arguments,
// of whatever length.
Common::string printfText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Common
