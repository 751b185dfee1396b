#include <cstddef>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "interface/DriveEraseNames.h"
#include "operations/drive_info/FlagBits.h"
#include "operations/drive_info/ReadPhysicalDriveInfo.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

// The bits of the drive's sanitize-erase support byte: the drive can sanitize, and each
// method it can sanitize with.
constexpr FlagBit SANITIZE_FLAGS[] = {
    {Names::FLAG_SANITIZE_ERASE_SUPPORTED, 0x01},
    {Names::FLAG_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED, 0x02},
    {Names::FLAG_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED, 0x04},
    {Names::FLAG_SANITIZE_METHOD_OVERWRITE_SUPPORTED, 0x08},
};

} // namespace

void ReadPhysicalDriveInfo::publishSanitizeSupport(Schema::PhysicalDrive& drive, const ReplyFields& identify)
{
    publishFlagBits(drive, SANITIZE_FLAGS, identify.byte(offsetof(PHYSICAL_DRIVE_STATUS, bSanititzeEraseSupport)));
}

} // namespace Operations
