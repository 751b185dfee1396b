#include "cli/ShellServices.h"
#include "cli/StorageCLI.h"
#include "cli/arrays/ArrayCommands.h"

void installArrayCommands()
{
    ShellServices::Services& services = ShellServices::services();
    services.add = Arrays::add;
    services.remove = Arrays::remove;
    services.addSpares = Arrays::addSpares;
    services.modifyArrayDrives = Arrays::modifyArrayDrives;
}
