/*
 * Moves the settings of a configuration record into a logical drive's description and back into a
 * reply. Values that equal a default, or that follow from the drive's role, are not stored as
 * told: they are dropped on the way in. The reply side fills in the default signature itself,
 * while the sectors per track are read through sectorsPerTrackOf.
 */
#include "simulator/devices/controllers/VolumeRecordReplies.h"

#include <cstdint>

namespace Simulator {

namespace {

// The signature a logical drive configured without one reports: its number under a fixed mark.
constexpr std::uint32_t DEFAULT_SIGNATURE_MARK = 0x4C440000;
// The bits a split-mirror half and a cache logical drive report from their roles, which the
// record keeps no copy of.
constexpr std::uint8_t SPLIT_MIRROR_HIDDEN = 0x02;
constexpr std::uint8_t SPLIT_MIRROR_BACKUP = 0x02;
constexpr std::uint8_t CACHE_VOLUME_PROPERTY = 0x04;

} // namespace

// Zero stands for the default, so a drive that never had a record also gets 32.
unsigned sectorsPerTrackOf(const LogicalDriveDescription& drive)
{
    return drive.record.sectorsPerTrack != 0 ? drive.record.sectorsPerTrack : DEFAULT_SECTORS_PER_TRACK;
}

// Logical drive 3 reports 0x4C440003.
std::uint32_t defaultSignature(const LogicalDriveDescription& drive) { return DEFAULT_SIGNATURE_MARK | drive.number; }

void takeVolumeRecord(LogicalDriveDescription& drive, const LOGICAL_DRIVE_CONFIG& record)
{
    VolumeRecordDescription& kept = drive.record;
    const bool split = drive.roles.splitMirror.has_value();
    kept.signature = record.dwSignature;
    // A split mirror's signature names its partner and the default follows from the number, so
    // neither is kept. With no stored value, describeVolumeRecord reports the default.
    if (split || record.dwSignature == defaultSignature(drive))
        kept.signature.reset();
    kept.cpcPort = record.wCPCPort;
    kept.surfaceAnalysisControl = record.bSurfaceAnalysisControl;
    kept.moreUnitFlags = record.bMoreUnitFlags;
    kept.fastParityInitialization = record.bFastParityInitialization;
    kept.parityDistributionMode = record.bParityDistributionMode;
    kept.parityShiftFactor = record.bParityShiftFactor;
    // For a split drive the mask is 0xFD, so 0x03 is kept as 0x01; otherwise the byte passes
    // whole.
    kept.biosDisableFlag = record.bBIOSDisableFlag & (split ? ~SPLIT_MIRROR_HIDDEN & 0xFF : 0xFF);
    unsigned property = record.bLogicalDriveProperty;
    if (split)
        property &= ~SPLIT_MIRROR_BACKUP & 0xFFU;
    // Both masks can apply: a split drive that is also a caching primary loses bits 0x02 and 0x04,
    // so 0x07 is kept as 0x01.
    if (drive.roles.caching.primary)
        property &= ~CACHE_VOLUME_PROPERTY & 0xFFU;
    kept.logicalDriveProperty = property;
    kept.configModMajor = record.bConfigModMajorVer;
    kept.configModMinor = record.bConfigModMinorVer;
    kept.driveTypeMixFlag = record.bDriveTypeMixFlag;
    const unsigned sectors = record.logicalDriveParamTable.bSectorsPerTrack;
    // The default is stored as zero: 32 becomes 0 and reads back as 32, while 63 stays 63.
    kept.sectorsPerTrack = sectors == DEFAULT_SECTORS_PER_TRACK ? 0 : sectors;
}

// Fills only the fields below and leaves the rest of the reply alone. Bits that come from a role
// are absent here, because takeVolumeRecord removed them.
void describeVolumeRecord(LOGICAL_DRIVE_CONFIG& reply, const LogicalDriveDescription& drive)
{
    const VolumeRecordDescription& kept = drive.record;
    reply.dwSignature = kept.signature.value_or(defaultSignature(drive));
    reply.wCPCPort = static_cast<std::uint16_t>(kept.cpcPort);
    reply.bSurfaceAnalysisControl = static_cast<std::uint8_t>(kept.surfaceAnalysisControl);
    reply.bMoreUnitFlags = static_cast<std::uint8_t>(kept.moreUnitFlags);
    reply.bFastParityInitialization = static_cast<std::uint8_t>(kept.fastParityInitialization);
    reply.bParityDistributionMode = static_cast<std::uint8_t>(kept.parityDistributionMode);
    reply.bParityShiftFactor = static_cast<std::uint8_t>(kept.parityShiftFactor);
    reply.bBIOSDisableFlag = static_cast<std::uint8_t>(kept.biosDisableFlag);
    reply.bLogicalDriveProperty = static_cast<std::uint8_t>(kept.logicalDriveProperty);
    reply.bConfigModMajorVer = static_cast<std::uint8_t>(kept.configModMajor);
    reply.bConfigModMinorVer = static_cast<std::uint8_t>(kept.configModMinor);
    reply.bDriveTypeMixFlag = static_cast<std::uint8_t>(kept.driveTypeMixFlag);
}

} // namespace Simulator
