#include "operations/presentation/WriteSetLogicalDriveName.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "commands/LogicalDriveCommand.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/PrintfText.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/presentation/LogicalDriveStatusReasons.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Status = Interface::MAVEMod::OperationReturn;

using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using IdentifyCommand = SenseLogicalDriveCommand<IdentifyLogicalDriveTrait>;
using LabelCommand = SetLogicalDriveCommand<LabelLogicalDriveTrait>;

constexpr const char* NAME = Interface::StorageMod::LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_NAME;
constexpr std::size_t VOLUME_IDENTIFIER = offsetof(IDENTIFY_LOGICAL_DRIVE, dwVolumeIdentifier);
constexpr std::size_t LABEL = offsetof(LABEL_LOGICAL_DRIVE, pbLogicalDriveLabel);
constexpr std::size_t LABEL_BYTES = sizeof(LABEL_LOGICAL_DRIVE::pbLogicalDriveLabel);
constexpr std::uint8_t FIRST_NON_ASCII = 0x80;
constexpr char BLANK = ' ';

// The reply is in host order once received.
std::uint32_t volumeIdentifierOf(const CommandBuffer& identify)
{
    std::uint32_t value = 0;
    if (identify.size() >= VOLUME_IDENTIFIER + sizeof value) {
        std::memcpy(&value, identify.data() + VOLUME_IDENTIFIER, sizeof value);
    }
    return value;
}

// The identifier goes back in the controller's byte order; the label's bytes as given, a
// byte outside ASCII as a blank, cut after 64 bytes.
CommandBuffer labelRecord(std::uint32_t identifier, const Common::string& label)
{
    CommandBuffer record(sizeof(LABEL_LOGICAL_DRIVE), 0);
    for (unsigned i = 0; i < sizeof identifier; ++i) {
        record[offsetof(LABEL_LOGICAL_DRIVE, dwLogicalDriveIdentifier) + i] = static_cast<std::uint8_t>(identifier >> (8 * i));
    }
    const std::size_t length = std::min<std::size_t>(label.size(), LABEL_BYTES);
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<std::uint8_t>(label[i]);
        record[LABEL + i] = byte >= FIRST_NON_ASCII ? static_cast<std::uint8_t>(BLANK) : byte;
    }
    return record;
}

class WriteSetLogicalDriveNameFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterControllerStatus controllerStatus;
        if (!applySharedFilter(controllerStatus, device, result)) {
            return result;
        }
        if (const char* reason = Presentation::configurationStateReason(*device)) {
            return result.SetUnavailable(reason);
        }
        return result;
    }
};

}  // namespace

WriteSetLogicalDriveName::WriteSetLogicalDriveName()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME, newFilter<WriteSetLogicalDriveNameFilter>)
{
}

// An empty label counts as given; a failed identify leaves the label on the controller as it
// was.
Core::OperationReturn WriteSetLogicalDriveName::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    if (!HasArgument(NAME)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, NAME, result);
        return result;
    }
    const std::uint16_t number = drive.getDriveNumber();
    IdentifyCommand identify;
    identify.setLogicalDriveNumber(number);
    if (!executeWholeRead(identify, drive, result)) {
        return result;
    }
    const CommandBuffer record = labelRecord(volumeIdentifierOf(identify.buffer()), GetArgumentValueFor(NAME));
    LabelCommand label(static_cast<std::uint32_t>(record.size()));
    label.buffer() = record;
    label.setLogicalDriveNumber(number);
    executeCommand(label, drive, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetLogicalDriveName::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    CapabilityPtr names(new CapabilityClass(NAME, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                            Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    names->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(Common::printfText("%u", static_cast<unsigned>(LABEL_BYTES)))));
    names->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(Common::printfText("%u", 0U))));
    const Common::string current = device ? device->GetValueFor(NAME) : Common::string();
    names->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(current), true, true)));
    CapabilityPtr root(new Core::Capability);
    root->PublishCapability(names);
    return root;
}

}  // namespace Operations
