#pragma once

#include "diagnostics/collection/LogicalDriveDriveEntries.h"
#include "diagnostics/records/DumpRecord.h"

#include <cstdint>
#include <span>

namespace Diagnostics {

// The extended forms of the drive maps and per-drive arrays of a logical drive's replies, which
// a controller of more than 128 physical drives keeps behind the fixed part of the reply at the
// offset that a 16-bit word of the reply holds. Each becomes a member of its structure record
// (name, "BYTE []" or "WORD []", the offset it starts at, its size and its bytes) with one child
// per drive it marks.

// What an extended form holds and which children it gets.
enum class ExtendedForm : std::uint8_t {
    BitMapSizedInBits,  // a bit per device number; the size shown is the number of bits
    BitMapSizedInBytes, // a bit per device number; the size shown is the byte length
    SpareToReplace,     // a word per active spare: the device number it stands in for
    RemapCount,         // a word per drive: its remap count
};

struct ExtendedMapMember {
    const char* name;
    std::uint32_t offsetWord;
    ExtendedForm form;
};

// A reply as the command delivered it, with the controller's physical-drive limit.
struct ExtendedMapReply {
    const std::uint8_t* data;
    std::uint32_t delivered;
    std::uint16_t maximumDrives;
};

// Publishes each member, in order, on a controller of more than 128 drives. A form that does
// not lie wholly inside the delivered bytes is left out with its children.
void attachExtendedDriveMaps(const DumpRecord& structure, const ExtendedMapReply& reply,
                             std::span<const ExtendedMapMember> members, const LogicalDriveDriveSets& sets);

// The mirror-pair table's extended form, published when the reply says a logical drive may
// hold more than 512 drives: the extended form on a controller of more than 128 drives, else
// the 256 words of the fixed table (still shown at the offset the offset word holds).
void attachExtendedPairedDrives(const DumpRecord& structure, const ExtendedMapReply& reply,
                                const LogicalDriveDriveSets& sets);

} // namespace Diagnostics
