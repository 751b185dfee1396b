#include "common/RootUser.h"

#include "platform/Host.h"

namespace Common {

bool isRootUser() { return Platform::host().geteuid() == 0; }

} // namespace Common
