#pragma once

#include <cstdint>

#include "common/String.h"
#include "core/Device.h"

namespace Schema {

// What the logical-drive routines read of a logical drive's own attributes and codes; the
// logical-drive class answers its accessors and decoders with these.
namespace LogicalDriveCodes {

// The logical drive's number from its drive-number attribute; 0 when absent.
std::uint16_t driveNumber(const Core::Device& drive);

// False while the drive's status says the controller cannot reach its data (failed, not
// configured, wrong drive replaced, not yet available, drive improperly connected, ejected,
// erase or rapid parity initialisation in progress); an absent status counts as reachable.
bool isAccessible(const Core::Device& drive);

// The RAID level value of a configuration record's fault tolerance code, data distribution
// mode and drives consumed for fault tolerance; the empty text for codes it does not know.
Common::string decodeFaultTolerance(std::uint8_t code, std::uint8_t distributionMode,
                                    std::uint16_t drivesConsumed);

}  // namespace LogicalDriveCodes

}  // namespace Schema
