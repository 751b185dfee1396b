#include "common/RootUser.h"

#include "platform/Host.h"

bool isRootUser() { return Platform::host().geteuid() == 0; }
