#include "schema/ExecuteCommand.h"

#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"

namespace Operations {

namespace {

namespace Names = Interface::MAVEMod::OperationReturn;

void publish(Core::OperationReturn& result, const char* name, const Common::string& value)
{
    result.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(value)));
}

void publishUnsigned(Core::OperationReturn& result, const char* name, unsigned value)
{
    publish(result, name, Common::printfText("%u", value));
}

}  // namespace

void publishCommandFailure(const SCSIStatus& status, Core::OperationReturn& result)
{
    if (status.getLowLevelStatus() != 0) {
        publish(result, Names::ATTR_NAME_LOW_LEVEL_STATUS,
                Common::printfText("%d", static_cast<int>(status.getLowLevelStatus())));
    } else {
        publishUnsigned(result, Names::ATTR_NAME_SCSI_COMMAND_STATUS, status.getCommandStatus());
        publishUnsigned(result, Names::ATTR_NAME_SCSI_STATUS, status.getSCSIStatus());
        publishUnsigned(result, Names::ATTR_NAME_SCSI_SENSE_KEY, status.getSenseKey());
        publishUnsigned(result, Names::ATTR_NAME_SCSI_ASC, status.getASC());
        publishUnsigned(result, Names::ATTR_NAME_SCSI_ASCQ, status.getASCQ());
    }
    const char* text = status.hasMappedStatus() ? status.getMappedStatus() : Names::ATTR_VALUE_STATUS_FAILURE;
    publish(result, Names::ATTR_NAME_STATUS, Common::string(text));
}

bool isShortReply(const SCSIStatus& status)
{
    return status.getCommandStatus() == CommandStatus::DATA_UNDERRUN ||
           status.getLowLevelStatus() == LowLevelStatus::DATA_UNDERRUN;
}

void publishShortReply(const SCSIStatus& status, Core::OperationReturn& result)
{
    publishCommandFailure(status, result);
    publish(result, Names::ATTR_NAME_STATUS, Common::string(Names::ATTR_VALUE_STATUS_FAILURE));
}

}  // namespace Operations
