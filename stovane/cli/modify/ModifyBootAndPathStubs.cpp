#include "cli/modify/ModifyArrayHandlers.h"
#include "cli/modify/ModifyControllerHandlers.h"

namespace Modify {

void handleRedundantController(ModifyRun&) {}
void handlePreferredPathMode(ModifyRun&) {}
void handleChassisName(ModifyRun&) {}
void handleBootController(ModifyRun&) {}
void handleBootVolume(ModifyRun&) {}

} // namespace Modify
