#include "transport/ControllerScan.h"

namespace {

bool noControllerScan(SCSIDevice&)
{
    return false;
}

ControllerScan g_controllerScan = noControllerScan;

} // namespace

bool runControllerScan(SCSIDevice& device)
{
    return g_controllerScan(device);
}

void setControllerScan(ControllerScan scan)
{
    g_controllerScan = scan != nullptr ? scan : noControllerScan;
}
