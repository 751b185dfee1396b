/*
 * Gives both handlers empty bodies that change and report nothing; linking ModifyRescan.cpp as
 * well would define them twice.
 */
#include "cli/modify/ModifyControllerHandlers.h"

namespace Modify {

void handlePhysicalDriveRescan(ModifyRun&) {}
void handleCachingLunLimits(ModifyRun&) {}

} // namespace Modify
