#pragma once

namespace Common {

// True when the process runs with the effective user identifier of root.
bool isRootUser();

} // namespace Common
