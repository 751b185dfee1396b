#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "commands/LogicalDriveCommand.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "schema/Array.h"
#include "schema/ExecuteCommand.h"
#include "transport/TOLKDevice.h"

// The pieces the operations that split a mirrored array share: the numbers and drives a split
// takes, the split record made from a logical drive's configuration record, and the reading
// and sending of those records.
namespace Operations::Split {

using SenseConfiguration = SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait>;
using SetConfiguration = SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait>;
using JoinSplitLogicalDrive = SetLogicalDriveCommand<JoinSplitLogicalDriveTrait>;

// One bit per drive number, sized as the controller's maps are.
using NumberSet = std::vector<bool>;

// The logical-drive numbers in use on the controller, of all its arrays.
NumberSet numbersInUse(const Common::shared_ptr<Core::Device>& controller, TOLKDevice& channel);

// The drives the unique-id arguments (action ACTION_SET) name; a name that finds no drive with
// a device number is reported as an invalid argument, and every argument is still examined.
// Counts the arguments it looked at in `named`.
NumberSet selectedDrives(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& controller, TOLKDevice& channel,
                         Core::OperationReturn& result, unsigned& named);

// The numbers set in the map, ascending.
std::vector<std::uint16_t> numbersOf(const DriveMap& map);

// The lowest free numbers, one per logical drive to split, each taken in turn; fewer than asked
// when the controller has no more.
std::vector<std::uint16_t> freeNumbers(const NumberSet& used, std::size_t wanted);

// The volume signatures of the controller's logical drives.
std::set<std::uint32_t> signaturesInUse(const Common::shared_ptr<Core::Device>& controller);

// A signature made from the time, moved on past those in use (the time's signature repeats
// within one second, and a volume is paired with its partner by its signature); taken into the
// set.
std::uint32_t freshSignature(std::set<std::uint32_t>& inUse);

struct SplitRequest {
    std::uint16_t newNumber;
    std::uint32_t signature;
    const NumberSet& drives;
    bool hidden;
};

// The read record of a mirrored logical drive turned into its split request: the new number and
// signature, the drives kept, one copy fewer, no spares; false when a map's place is not in the
// record.
bool makeSplitRecord(TOLKDevice& channel, CommandBuffer& record, const SplitRequest& request);

// Changes the fixed part of a configuration record in place.
template <class Change>
void editRecord(CommandBuffer& record, Change change)
{
    LOGICAL_DRIVE_CONFIG fields{};
    const std::size_t size = std::min(sizeof fields, record.size());
    std::memcpy(&fields, record.data(), size);
    change(fields);
    std::memcpy(record.data(), &fields, size);
}

// Stamps the configuration-module version; a record of the extended version keeps its
// alignment.
void stampConfigModVersion(TOLKDevice& channel, LOGICAL_DRIVE_CONFIG& fields);

// Reads one configuration record into the buffer; false on failure, which is in the result.
template <class Device>
bool readRecord(Device& device, std::uint16_t number, CommandBuffer& record, Core::OperationReturn& result)
{
    SenseConfiguration command;
    command.setLogicalDriveNumber(number);
    if (!executeWholeRead(command, device, result))
        return false;
    record = command.buffer();
    return true;
}

template <class Command, class Device>
bool sendRecord(Device& device, std::uint16_t number, const CommandBuffer& record, Core::OperationReturn& result)
{
    Command command(static_cast<std::uint32_t>(record.size()));
    std::copy(record.begin(), record.end(), command.data());
    command.setLogicalDriveNumber(number);
    return executeCommand(command, device, result) && result.IsSuccess();
}

// The result as a failure, with the reason when one is given.
void fail(Core::OperationReturn& result, const char* reason = nullptr);

}  // namespace Operations::Split
