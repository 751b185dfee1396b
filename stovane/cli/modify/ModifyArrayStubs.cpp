#include "cli/modify/ModifyArrayHandlers.h"

namespace Modify {

void handleSpareActivationMode(ModifyRun&) {}
void handleSpares(ModifyRun&) {}
void handleSpareType(ModifyRun&) {}

} // namespace Modify
