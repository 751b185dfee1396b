#include "cli/arrays/ArrayCommands.h"
#include "cli/session/StorageCLI.h"
#include "cli/target/ShellServices.h"

void installArrayCommands()
{
    ShellServices::Services& services = ShellServices::services();
    services.add = Arrays::add;
    services.remove = Arrays::remove;
    services.addSpares = Arrays::addSpares;
    services.modifyArrayDrives = Arrays::modifyArrayDrives;
}
