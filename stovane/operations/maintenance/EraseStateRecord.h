#pragma once

#include <cstdint>
#include <optional>

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "commands/TolkTransfer.h"
#include "core/OperationReturn.h"
#include "transport/TOLKDevice.h"

// The controller's erase-state record: one 16-bit word per physical drive and per logical
// drive, at the offsets the record's first two fields hold. Sense Drive Erase Progress reads
// it; Erase Drive writes it back as a request in which the one drive concerned carries a
// request word and every other word is 0, every other byte of the record as it was read.
namespace Operations::EraseStateRecord {

using SenseEraseState = SenseControllerCommand<SenseDriveEraseProgressTrait>;
using EraseDrive = SetControllerCommand<EraseDriveTrait>;

enum class DriveKind { Physical, Logical };

// Which kind's words are written into the record first; it matters only where the two
// arrays of a record overlap.
enum class WriteOrder { PhysicalFirst, LogicalFirst };

// The request words: start an erase (with the pattern code, and the logical-drive flag for a
// logical drive), and stop a running erase or return an erased drive to service.
inline constexpr std::uint16_t START_ERASE = 0x0001;
inline constexpr std::uint16_t LOGICAL_DRIVE_REQUEST = 0x8000;
inline constexpr std::uint16_t CLEAR_ERASE = 0x0002;

// What the controller's drive limits are, for the number of words of each array.
struct DriveLimits {
    std::uint16_t logicalDrives;
    std::uint16_t physicalDrives;
};

// The request made from the record as read: both arrays zero, the drive's word in place.
// None when the drive's word has no place: its array has no location, the index is past the
// array, or an array does not lie wholly inside the record.
std::optional<CommandBuffer> requestRecord(const CommandBuffer& sensed, DriveLimits limits, DriveKind kind, std::uint32_t index,
                                           std::uint16_t word, WriteOrder order);

// Posts one request for one drive through the controller's channel. The record is read in
// any case; nothing is written when the result had failed before, when the read fails (the
// result then holds the command's failure) or when the request has no place for the drive's
// word (the result then fails plainly).
void postEraseStateRequest(TOLKDevice& controller, DriveKind kind, std::uint32_t index, std::uint16_t word, WriteOrder order,
                           Core::OperationReturn& result);

} // namespace Operations::EraseStateRecord
