#include "schema/TOLKForwardDevice.h"

#include "schema/ForwardTarget.h"

namespace {

Schema::ForwardTarget<TOLKDevice> parentOf(const TOLKForwardDevice* device)
{
    return Schema::forwardTargetOf<TOLKDevice>(device);
}

}  // namespace

std::uint8_t TOLKForwardDevice::getControllerLocation()
{
    auto parent = parentOf(this);
    return parent ? parent->getControllerLocation() : 0;
}

std::uint16_t TOLKForwardDevice::getMaxLogicalDrives()
{
    auto parent = parentOf(this);
    return parent ? parent->getMaxLogicalDrives() : 0;
}

std::uint16_t TOLKForwardDevice::getMaxPhysicalDrives()
{
    auto parent = parentOf(this);
    return parent ? parent->getMaxPhysicalDrives() : 0;
}

bool TOLKForwardDevice::sendRequest(TolkRequest& request)
{
    auto parent = parentOf(this);
    return parent && parent->sendRequest(request);
}

std::uint32_t TOLKForwardDevice::getTransferSize(const std::uint8_t& opcode)
{
    auto parent = parentOf(this);
    return parent ? parent->getTransferSize(opcode) : 0;
}

void TOLKForwardDevice::setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size)
{
    auto parent = parentOf(this);
    if (parent) {
        parent->setTransferSize(opcode, size);
    }
}
