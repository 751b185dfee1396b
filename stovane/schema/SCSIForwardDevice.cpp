#include "schema/SCSIForwardDevice.h"

#include "schema/ForwardTarget.h"

namespace {

Schema::ForwardTarget<SCSIDevice> parentOf(const SCSIForwardDevice* device)
{
    return Schema::forwardTargetOf<SCSIDevice>(device);
}

}  // namespace

bool SCSIForwardDevice::sendRequest(ScsiRequest& request)
{
    auto parent = parentOf(this);
    return parent && parent->sendRequest(request);
}

std::uint32_t SCSIForwardDevice::getMaxTransferLength()
{
    auto parent = parentOf(this);
    return parent ? parent->getMaxTransferLength() : 0;
}

bool SCSIForwardDevice::rescan()
{
    auto parent = parentOf(this);
    return parent && parent->rescan();
}
