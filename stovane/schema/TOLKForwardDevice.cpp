#include "schema/TOLKForwardDevice.h"

#include "schema/ForwardTarget.h"

namespace {

Schema::ForwardTarget<TOLKDevice> parentOf(const TOLKForwardDevice* device)
{
    return Schema::forwardTargetOf<TOLKDevice>(device);
}

}  // namespace

std::uint8_t TOLKForwardDevice::getAddressByte()
{
    auto parent = parentOf(this);
    return parent ? parent->getAddressByte() : 0;
}

std::uint16_t TOLKForwardDevice::getAddressWord1()
{
    auto parent = parentOf(this);
    return parent ? parent->getAddressWord1() : 0;
}

std::uint16_t TOLKForwardDevice::getAddressWord2()
{
    auto parent = parentOf(this);
    return parent ? parent->getAddressWord2() : 0;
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
