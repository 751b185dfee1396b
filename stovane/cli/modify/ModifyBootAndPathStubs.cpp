#include "cli/modify/ModifyControllerHandlers.h"

namespace Modify {

void handleRedundantController(ModifyRun&) {}
void handlePreferredPathMode(ModifyRun&) {}
void handleChassisName(ModifyRun&) {}
void handleBootController(ModifyRun&) {}

} // namespace Modify
