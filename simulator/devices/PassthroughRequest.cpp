#include "simulator/devices/PassthroughRequest.h"

#include <algorithm>
#include <iterator>

namespace Simulator::Passthrough {

namespace {

namespace Vork = Kernel::Vork;

CommandOutcome invalidRequest()
{
    CommandOutcome refused;
    refused.commandStatus = ControllerStatus::INVALID_COMMAND;
    return refused;
}

} // namespace

std::optional<CommandOutcome> refusedOrAnswered(const Vork::RequestBlock& request, std::uint32_t length)
{
    const std::uint8_t type = Vork::typeOf(request.typeAttributeDirection);
    const std::uint8_t attribute = attributeOf(request.typeAttributeDirection);
    if (std::find(std::begin(QUEUE_ATTRIBUTES), std::end(QUEUE_ATTRIBUTES), attribute) == std::end(QUEUE_ATTRIBUTES))
        return invalidRequest();
    if (type == Vork::TYPE_COMMAND)
        return std::nullopt;
    if (type != Vork::TYPE_MESSAGE || request.cdbLength == 0 || request.cdb[0] != SCAN_MESSAGE || length != 0)
        return invalidRequest();
    return CommandOutcome{};
}

bool marksLegacy(const Vork::RequestBlock& request)
{
    return request.cdbLength <= LEGACY_MARKER_BYTE && request.cdb[LEGACY_MARKER_BYTE] == LEGACY_MARKER;
}

} // namespace Simulator::Passthrough
