#include "commands/ScsiBasicCommands.h"

#include "payload_layouts/ScsiOperationCodes.h"

bool VORKScan::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    Cdb<16> cdb{ScsiOperationCode::VORK_SCAN};
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_TO_DEVICE_ALTERNATE);
}

bool TestUnitReady::sendRequest(SCSIDevice* device, ScsiRequest& request)
{
    Cdb<6> cdb{ScsiOperationCode::TEST_UNIT_READY};
    return sendCommand(device, request, cdb, ScsiRequest::DIRECTION_NONE);
}
