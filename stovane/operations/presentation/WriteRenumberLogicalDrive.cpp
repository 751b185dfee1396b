/*
 * Renumbers a logical drive by sending the controller a complete map in which two numbers are
 * swapped. The controller's drive limit decides the range of accepted numbers, the buffer size and
 * whether the 16-bit layout is used. For that layout the header must be in the buffer before
 * UnitNumberMap is built on it, since the map finds its entries through the offset stored there.
 * The entries reach the buffer with writeBack, which therefore has to precede the copy into the
 * command.
 */
#include "operations/presentation/WriteRenumberLogicalDrive.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "commands/ControllerCommand.h"
#include "commands/DriveMapTemplates.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "commands/TolkTransfer.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/presentation/LogicalDriveStatusReasons.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;

using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using ReorderCommand = SetControllerCommand<ReorderLogicalDriveTrait>;
// One entry per logical drive: a byte in the 32 legacy entries at 0, or 16 bits from the
// offset that the 16-bit field at 32 holds.
using UnitNumberMap = LogicalDriveByteWordArrayTemplate2<REORDER_LOGICAL_DRIVES, 0u, 32u, 32u, 2u>;

constexpr const char* NUMBER = LogicalNames::ATTR_NAME_DRIVE_NUMBER;
constexpr std::uint32_t RECORD_SIZE = sizeof(REORDER_LOGICAL_DRIVES);
// The 16-bit map starts where the reserved field does, so it overlays those bytes and can run past
// the end of the record.
constexpr std::uint32_t FIXED_LENGTH = offsetof(REORDER_LOGICAL_DRIVES, reserved);
constexpr std::uint32_t EXTENDED_ENTRY_BYTES = 2;

// Writes the lowest byte first whatever the host's byte order: 0x0140 with width 2 becomes 40 01.
// The caller must have sized the buffer to hold offset plus width bytes.
void putLittleEndian(CommandBuffer& buffer, std::size_t offset, std::uint32_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i) {
        buffer[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The bytes the layout for `limit` logical drives takes: the record, or the fixed part and
// the 16-bit map when that is longer.
std::uint32_t bufferSizeFor(std::uint16_t limit)
{
    if (limit <= TOLKDevice::LOGICAL_DRIVE_THRESHOLD) {
        return RECORD_SIZE;
    }
    // The sum is done in 32 bits and cannot wrap: even a limit of 65535 adds just 131070 bytes.
    // visit compares the result with the transfer maximum.
    return std::max(RECORD_SIZE, FIXED_LENGTH + EXTENDED_ENTRY_BYTES * limit);
}

// The total length counts the fixed part and the map, not the buffer, so it is smaller than the
// buffer when the record is the longer of the two.
void writeExtendedHeader(CommandBuffer& buffer, std::uint16_t limit)
{
    putLittleEndian(buffer, offsetof(REORDER_LOGICAL_DRIVES, wOffsetToExtendedUnitNumber), FIXED_LENGTH, 2);
    putLittleEndian(buffer, offsetof(REORDER_LOGICAL_DRIVES, wMaximumLogicalDevicesSupported), limit, 2);
    putLittleEndian(buffer, offsetof(REORDER_LOGICAL_DRIVES, dwTotalStructureLength), FIXED_LENGTH + EXTENDED_ENTRY_BYTES * limit, 4);
    putLittleEndian(buffer, offsetof(REORDER_LOGICAL_DRIVES, dwFixedStructureLength), FIXED_LENGTH, 4);
}

// The new number as decimal digits only, below the controller's limit.
bool readNewNumber(const Common::string& text, std::uint16_t limit, std::uint16_t& number)
{
    const std::string_view digits = text.view();
    // Checking characters first keeps out signs and blanks, and five digits at most, up to 99999,
    // fit in 32 bits. The length rule also refuses a small number padded to six digits.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        digits.size() > 5) {
        return false;
    }
    const auto value = Common::toNumber<std::uint32_t>(text);
    // Numbers start at 0, so with a limit of 64 the text 63 passes and 64 does not. Being below a
    // 16-bit limit also means the cast that follows loses nothing.
    if (value >= limit) {
        return false;
    }
    number = static_cast<std::uint16_t>(value);
    return true;
}

// visit starts out with a success status, so an exit before the command is sent has to publish the
// failure explicitly.
void refuse(Core::OperationReturn& result)
{
    result.PublishAttribute(Core::Attribute(Status::ATTR_NAME_STATUS, Core::AttributeValue(Status::ATTR_VALUE_STATUS_FAILURE)));
}

// Runs from general to specific: the shared filters, then the firmware's support for the command,
// then the drive's configuration state. The first refusal is returned with its own reason.
class WriteRenumberLogicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterIsDataLogicalDevice dataDevice(false);
        FilterIsNotCaching notCaching;
        FilterIsVirtualStateCacheEmpty virtualState;
        FilterControllerStatus controllerStatus;
        FilterConfiguredController configured;
        for (Core::Filter* shared : std::initializer_list<Core::Filter*>{&dataDevice, &notCaching, &virtualState, &controllerStatus, &configured}) {
            if (!applySharedFilter(*shared, device, result)) {
                return result;
            }
        }
        const DevicePtr controller =
            findFirstBelow(findOwningController(device), {isArrayController()});
        // The support flag is a private attribute of the array controller, not of the drive.
        // Finding no controller gives the same reason as firmware without the command.
        if (!controller || !controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND,
                                                                 Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_REORDER_COMMAND_TRUE)) {
            return result.SetUnavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE);
        }
        // A null reason means that the configuration state does not stand in the way.
        if (const char* reason = Presentation::configurationStateReason(*device)) {
            return result.SetUnavailable(reason);
        }
        return result;
    }
};

}  // namespace

WriteRenumberLogicalDrive::WriteRenumberLogicalDrive()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_REORDER_LOGICAL_DRIVE, newFilter<WriteRenumberLogicalDriveFilter>)
{
}

// The map sent is the identity with the drive's number and the new one exchanged. A number
// the map has no entry for is refused before anything is sent: the argument as invalid, the
// drive's own number as a failure.
Core::OperationReturn WriteRenumberLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    if (!HasArgument(NUMBER)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, NUMBER, result);
        return result;
    }
    TOLKDevice& channel = drive;
    const std::uint16_t limit = channel.getMaxLogicalDrives();
    std::uint16_t target = 0;
    if (!readNewNumber(GetArgumentValueFor(NUMBER), limit, target)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, NUMBER, result);
        return result;
    }
    const std::uint16_t current = drive.getDriveNumber();
    const std::uint32_t size = bufferSizeFor(limit);
    // Both checks come before the buffer is allocated: the current number is used as an index into
    // the map, and the buffer must fit into one transfer.
    if (current >= limit || size > MAX_TOLK_TRANSFER_SIZE) {
        refuse(result);
        return result;
    }
    // Zero filling gives the fields that are not set below a defined value.
    CommandBuffer buffer(size, 0);
    if (limit > TOLKDevice::LOGICAL_DRIVE_THRESHOLD) {
        writeExtendedHeader(buffer, limit);
    }
    UnitNumberMap map(channel, buffer);
    if (map.loadFailed()) {
        refuse(result);
        return result;
    }
    // The command carries the whole map, so drives that keep their number need an entry too. With
    // a limit of 4, moving drive 1 to 3 turns 0, 1, 2, 3 into 0, 3, 2, 1. If the new number equals
    // the old, the map stays the identity and is still sent.
    for (std::uint16_t number = 0; number < limit; ++number) {
        map.setEntry(number, number);
    }
    map.setEntry(current, target);
    map.setEntry(target, current);
    if (!map.writeBack(buffer)) {
        refuse(result);
        return result;
    }
    // The command is created with the size of the buffer that is then copied into it.
    ReorderCommand reorder(size);
    reorder.buffer() = buffer;
    executeCommand(reorder, drive, result);
    return result;
}

// A device without a drive number gets an empty root with no class at all. One that is not a
// TOLKDevice has a limit of 0 and gets the class without instances.
Common::shared_ptr<Core::Capability> WriteRenumberLogicalDrive::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    CapabilityPtr root(new Core::Capability);
    if (!device || !device->HasAttribute(NUMBER)) {
        return root;
    }
    auto* channel = dynamic_cast<TOLKDevice*>(device.get());
    const std::uint16_t limit = channel != nullptr ? channel->getMaxLogicalDrives() : 0;
    const Common::string current = device->GetValueFor(NUMBER);
    CapabilityPtr numbers(new CapabilityClass(NUMBER, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                              Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    for (std::uint16_t number = 0; number < limit; ++number) {
        const Common::string value = Common::printfText("%u", static_cast<unsigned>(number));
        // The comparison is between texts, so the attribute has to be plain decimal without
        // leading zeros to match: 7 is recognised, 07 would not be.
        const bool mine = value == current;
        numbers->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(value), mine, mine)));
    }
    root->PublishCapability(numbers);
    return root;
}

}  // namespace Operations
