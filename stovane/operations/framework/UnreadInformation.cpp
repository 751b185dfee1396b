#include "operations/framework/UnreadInformation.h"

#include <algorithm>

#include "common/Any.h"
#include "interface/InformationReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "transport/LowLevelStatus.h"
#include "transport/SenseData.h"

namespace Operations {

namespace {

constexpr const char* MARKS = Interface::StorageMod::ArrayController::ATTR_NAME_INFORMATION_UNREAD;
constexpr const char* DEVICE_MARKS = Interface::StorageMod::ArrayController::ATTR_NAME_DEVICES_UNREAD;
constexpr const char* DISCOVERY_MARKS = Interface::StorageMod::ArrayController::ATTR_NAME_DISCOVERY_READS_UNREAD;

// Whether the marks name the controller command.
bool holds(const UnreadReads& marks, std::uint8_t opcode)
{
    return std::any_of(marks.begin(), marks.end(), [opcode](const UnreadRead& mark) {
        return mark.kind == CommandKind::CONTROLLER && mark.opcode == opcode;
    });
}

UnreadReads marksOf(const Core::Device& device, const char* name)
{
    const Common::Any value = device.GetPrivateValue(name);
    const UnreadReads* marks = value.get<UnreadReads>();
    return marks != nullptr ? *marks : UnreadReads();
}

// The device's marks under the name with the read's mark set to its outcome.
UnreadReads withOutcome(const Core::Device& device, const char* name, CommandKind kind, std::uint8_t opcode,
                        std::optional<ReadFault> fault)
{
    UnreadReads marks = marksOf(device, name);
    const auto same = [kind, opcode](const UnreadRead& mark) { return mark.kind == kind && mark.opcode == opcode; };
    marks.erase(std::remove_if(marks.begin(), marks.end(), same), marks.end());
    if (fault)
        marks.push_back({opcode, *fault, kind});
    return marks;
}

} // namespace

void clearUnreadInformation(Core::Device& device)
{
    device.UnpublishPrivateAttribute(Common::string(MARKS));
}

void markUnread(Core::Device& device, std::uint8_t opcode, ReadFault fault)
{
    UnreadReads marks = marksOf(device, MARKS);
    if (holds(marks, opcode))
        return;
    marks.push_back({opcode, fault});
    publishPrivate(device, MARKS, Common::Any(marks));
}

void noteDevicesRead(Core::Device& controller, CommandKind kind, std::uint8_t opcode, std::optional<ReadFault> fault)
{
    const UnreadReads marks = withOutcome(controller, DEVICE_MARKS, kind, opcode, fault);
    if (marks.empty())
        controller.UnpublishPrivateAttribute(Common::string(DEVICE_MARKS));
    else
        publishPrivate(controller, DEVICE_MARKS, Common::Any(marks));
}

void noteRead(Core::Device& device, CommandKind kind, std::uint8_t opcode, std::optional<ReadFault> fault)
{
    publishPrivate(device, DISCOVERY_MARKS, Common::Any(withOutcome(device, DISCOVERY_MARKS, kind, opcode, fault)));
}

UnreadReads unreadInformationOf(const Core::Device& device)
{
    UnreadReads marks = marksOf(device, MARKS);
    for (const char* name : {DISCOVERY_MARKS, DEVICE_MARKS}) {
        const UnreadReads more = marksOf(device, name);
        marks.insert(marks.end(), more.begin(), more.end());
    }
    return marks;
}

UnreadReads unreadDevicesOf(const Core::Device& device)
{
    return marksOf(device, DEVICE_MARKS);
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

std::optional<ReadFault> faultOfVerdict(ReplyConsistency::Verdict verdict)
{
    switch (verdict) {
    case ReplyConsistency::Verdict::CUT_SHORT:
        return ReadFault::CUT_SHORT;
    case ReplyConsistency::Verdict::NOT_VALID:
        return ReadFault::NOT_VALID;
    case ReplyConsistency::Verdict::WHOLE:
        break;
    }
    return std::nullopt;
}

std::optional<ReadFault> readFault(const SCSIStatus& status, bool sent, ReplyConsistency::Verdict verdict)
{
    if (verdict != ReplyConsistency::Verdict::WHOLE)
        return faultOfVerdict(verdict);
    return sent ? std::nullopt : std::optional<ReadFault>(faultOfFailedSend(status));
}

std::optional<ReadFault> optionalReadFault(const SCSIStatus& status, bool sent, ReplyConsistency::Verdict verdict)
{
    if (!sent && verdict == ReplyConsistency::Verdict::WHOLE && answeredNothingThere(status))
        return std::nullopt;
    return readFault(status, sent, verdict);
}

bool answeredNothingThere(const SCSIStatus& status)
{
    return status.reachedDevice() && status.getSCSIStatus() == SenseData::SCSI_STATUS_CHECK_CONDITION &&
           status.getSenseKey() == SenseData::SENSE_KEY_ILLEGAL_REQUEST;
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
