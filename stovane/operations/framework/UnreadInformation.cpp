#include "operations/framework/UnreadInformation.h"

#include <algorithm>

#include "common/Any.h"
#include "interface/InformationReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "transport/LowLevelStatus.h"

namespace Operations {

namespace {

constexpr const char* MARKS = Interface::StorageMod::ArrayController::ATTR_NAME_INFORMATION_UNREAD;

bool holds(const UnreadReads& marks, std::uint8_t opcode)
{
    return std::any_of(marks.begin(), marks.end(), [opcode](const UnreadRead& mark) { return mark.opcode == opcode; });
}

} // namespace

void clearUnreadInformation(Core::Device& device)
{
    device.UnpublishPrivateAttribute(Common::string(MARKS));
}

void markUnread(Core::Device& device, std::uint8_t opcode, ReadFault fault)
{
    UnreadReads marks = unreadInformationOf(device);
    if (holds(marks, opcode))
        return;
    marks.push_back({opcode, fault});
    publishPrivate(device, MARKS, Common::Any(marks));
}

UnreadReads unreadInformationOf(const Core::Device& device)
{
    const Common::Any value = device.GetPrivateValue(MARKS);
    const UnreadReads* marks = value.get<UnreadReads>();
    return marks != nullptr ? *marks : UnreadReads();
}

bool isUnread(const Core::Device& device, std::uint8_t opcode)
{
    return holds(unreadInformationOf(device), opcode);
}

Core::OperationReturn stoppedConversation()
{
    namespace Names = Interface::MAVEMod::OperationReturn;
    Core::OperationReturn stopped;
    stopped.PublishAttribute(
        Core::Attribute(Common::string(Names::ATTR_NAME_STATUS), Core::AttributeValue(Names::ATTR_VALUE_STATUS_FAILURE)));
    return stopped;
}

ReadFault faultOfFailedSend(const SCSIStatus& status)
{
    switch (status.getLowLevelStatus()) {
    case LowLevelStatus::TIMED_OUT:
        return ReadFault::TIMED_OUT;
    case LowLevelStatus::DATA_UNDERRUN:
        return ReadFault::CUT_SHORT;
    default:
        return ReadFault::COMMAND_FAILED;
    }
}

}  // namespace Operations
