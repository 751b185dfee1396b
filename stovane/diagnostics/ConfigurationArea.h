#pragma once

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

#include <cstdint>

// The configuration-data area that an array controller or a storage system keeps in a
// reserved run of blocks on each of its drives: where it lies and how its copies are told
// apart.
namespace Diagnostics {

inline constexpr std::uint32_t CONFIGURATION_BLOCK_BYTES = 512;

// The longest area the reader takes, in blocks: 1 MiB, nine times the longest area that any
// known controller keeps. A drive that reports a longer area is not read, so that a hostile
// Identify Physical Drive reply cannot make the reader hold gigabytes per drive.
inline constexpr std::uint32_t MAX_CONFIGURATION_AREA_BLOCKS = 2048;

// The area's first block and its length in blocks: the drive's own report when it gives a
// length, else the owner's usual place by its name (0 and 0 for an owner of no known kind).
std::uint64_t getRISStartingLBA(const PHYSICAL_DRIVE_STATUS& reply, const Common::shared_ptr<Core::Device>& owner);
std::uint32_t getRISSize(const PHYSICAL_DRIVE_STATUS& reply, const Common::shared_ptr<Core::Device>& owner);

// Whether the area's first block carries, at its place, the first character of one of the
// three format signatures: a block without any holds no configuration.
bool carriesSignatureStart(const std::uint8_t* firstBlock);

// Whether the block holds nothing but zeros: an area that holds no configuration.
bool isBlankBlock(const std::uint8_t* block);

// The format signature that the image holds ("NADR_RIS", "PELMOR" or "TRIVANE", in that
// order of precedence), or null; an image of 20 bytes or fewer holds none.
const char* imageSignature(const Common::string& image);

} // namespace Diagnostics
