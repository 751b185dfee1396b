#pragma once

#include <string>

#include "cli/modify/ModifyRun.h"

namespace Modify {

// The handler of a modify parameter name, compared exactly and in the order of the dispatch
// table; null when modify does not handle the name.
ModifyHandler findModifyHandler(const std::string& parameterName);

} // namespace Modify
