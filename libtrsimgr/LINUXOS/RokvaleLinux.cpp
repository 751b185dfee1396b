#include "libtrsimgr/LINUXOS/RokvaleLinux.h"

#include <unistd.h>

#include "platform/Host.h"

namespace OperatingSystem {

RokvaleLinux::RokvaleLinux(bool& ok) : DefaultLinux(ok)
{
    ok = ok && Platform::host().access(controllerNode, R_OK) == 0;
    if (ok)
        AddExternalProperty(new Consts(applianceConsts));
}

RokvaleLinux::~RokvaleLinux() = default;

} // namespace OperatingSystem
