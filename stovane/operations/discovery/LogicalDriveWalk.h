#pragma once

#include <cstdint>
#include <functional>

#include "commands/DriveMap.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "core/OperationReturn.h"
#include "operations/topology/ReplyView.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// The configuration and status records of one logical-drive number.
struct LogicalDriveRecords {
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration;
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status{SenseLogicalDriveStatusTrait::DEFAULT_SIZE};
};

namespace LogicalDriveWalk {

inline constexpr std::size_t ASSIGNED_DRIVES_OFFSET = 10;
inline constexpr std::size_t MORE_UNIT_FLAGS_OFFSET = 26;
inline constexpr std::size_t CONFIGURATION_FLAGS_OFFSET = 57;
inline constexpr std::uint8_t ORIGINAL_CONFIGURATION_FLAG = 0x02;

// Whether a number's configuration is configured (it has assigned drives).
bool isConfigured(LogicalDriveRecords& records);
// The configured count of the identify reply: byte 0, or the word at 154 when byte 0 is 0xFF.
std::uint16_t configuredCount(const ReplyView& identify);

// Step for one number whose two records were read; answers whether the number counts
// towards the configured count.
using Step = std::function<bool(std::uint16_t number, LogicalDriveRecords& records)>;

// Reads the numbers from 0 while the result succeeds, the number is below the controller's
// logical-drive limit and fewer than the configured count were counted. A failed command, a
// record that came back short, or a record that does not hold together leaves the result
// failed, which ends the walk.
void walk(TOLKDevice& controller, const ReplyView& identify, Core::OperationReturn& result, const Step& step);

// The data drives of the number's original configuration, read when its configuration says
// there is one; an empty map otherwise. A failed, short or inconsistent read leaves the result
// failed.
PhysicalDriveMap originalDataDrives(TOLKDevice& controller, std::uint16_t number, LogicalDriveRecords& records,
                            Core::OperationReturn& result);

}  // namespace LogicalDriveWalk

}  // namespace Operations
