/*
 * Compares three descriptions of each controller payload: the compiled struct, the member table in
 * PayloadLayout::Layout, and the numbers written here. One function per structure builds a
 * PinnedLayout, in which the MEMBER macro pairs the compiler's offset and size with the written
 * ones. allLayouts gathers the results, and the parameterized tests at the end run once for each:
 * total size, then member placement, then the described table. A structure therefore takes part
 * only when it has both a function and an entry in allLayouts.
 */
#include "commands/PayloadLayouts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Pins every controller payload layout byte for byte: each member's offset and size in the
// packed struct, its stored type, the order of the members and the total size. The numbers
// are written out here as the layouts give them; only offsetof and sizeof reach into the
// shared structs, so a wrong offset made alike in the program and the emulated devices
// still fails here.

namespace {

// One row of a pinned table. offset and size come from the compiler, the laidOut fields from the
// numbers typed in the row, and the tests compare the two. The field order matters, because MEMBER
// fills the struct by position. The strings are literals, so copying a row copies pointers that
// stay valid for the whole run.
struct PinnedMember {
    const char* name;
    std::size_t offset;
    std::size_t size;
    std::size_t laidOutOffset;
    std::size_t laidOutSize;
    const char* laidOutType;
};

// A structure's complete expectation, filled by position in pinned(). size is what the compiler
// gives and laidOutSize what the table demands. The struct owns its rows but only points at the
// described table, which must outlive it.
struct PinnedLayout {
    const char* name;
    std::size_t size;
    std::size_t laidOutSize;
    // The member table the payload-structure dictionary is filled from.
    const PayloadLayout::MemberLayout* described;
    // Taken from the array itself, since the pointer above has lost the length; the order test
    // needs it before it may index the table.
    std::size_t describedCount;
    // Must list the members in the order of the described table, because the two are compared
    // index by index.
    std::vector<PinnedMember> members;
};

// A failing case names its structure.
void PrintTo(const PinnedLayout& layout, std::ostream* out) { *out << layout.name; }

// Ties the written rows to one compiled type. The template argument supplies both sizeof and the
// PayloadLayout table, so a structure without a Layout specialization that has a members array
// does not compile here. The name is passed separately and is used for test names and failure
// output, not for lookup.
template <class Structure>
PinnedLayout pinned(const char* name, std::size_t laidOutSize, std::vector<PinnedMember> members)
{
    // Braced initialization follows the declaration order of PinnedLayout. The rows are moved, as
    // the parameter is a local copy that is not needed again.
    return {name, sizeof(Structure), laidOutSize, PayloadLayout::Layout<Structure>::members,
            std::size(PayloadLayout::Layout<Structure>::members), std::move(members)};
}

// Needs a type called Pinned in scope, which each layout function declares as an alias and the
// caching-volume template takes as its parameter. The member's spelling serves as its name too, so
// a renamed struct member stops the build here. sizeof covers a complete array: a char [] row with
// size 16 means sixteen bytes, not one element.
#define MEMBER(member, offset, size, type) \
    PinnedMember{#member, offsetof(Pinned, member), sizeof(Pinned::member), offset, size, type}
// Controller, storage subsystem, redundant partner, events, cache and caching volumes.
PinnedLayout identifyController()
{
    using Pinned = IDENTIFY_CONTROLLER;
    // Packing shows from the second row on: a four-byte member at offset 1 would move to 4 under
    // natural alignment and push the rest along. Byte 115 belongs to no row, as
    // bMoreSwappedCableFlags is at 114 and bAccessModuleStatus at 116, so offsets past it cannot
    // be found by adding up sizes. The converter tests address the same structure by bare numbers
    // such as 18, 102 and 143, and a shift here has to be repeated there.
    return pinned<Pinned>("IDENTIFY_CONTROLLER", 512, {
        MEMBER(bConfiguredLogicalDrives, 0, 1, "BYTE"),
        MEMBER(dwConfigurationSignature, 1, 4, "DWORD"),
        MEMBER(sRAMFirmwareRev, 5, 4, "char []"),
        MEMBER(sROMFirmwareRev, 9, 4, "char []"),
        MEMBER(bHardwareRevision, 13, 1, "BYTE"),
        MEMBER(sBootBlockRevision, 14, 4, "char []"),
        MEMBER(dwDrivePresentMap, 18, 4, "DWORD"),
        MEMBER(dwExternalDriveMap, 22, 4, "DWORD"),
        MEMBER(dwBoardID, 26, 4, "DWORD"),
        MEMBER(bSwappedCableFlags, 30, 1, "BYTE"),
        MEMBER(dwNonDiskMap, 31, 4, "DWORD"),
        MEMBER(bBadHostRAMAddr, 35, 1, "BYTE"),
        MEMBER(bCPURev, 36, 1, "BYTE"),
        MEMBER(bPDPIRev, 37, 1, "BYTE"),
        MEMBER(bEPICRev, 38, 1, "BYTE"),
        MEMBER(bDIZERev, 39, 1, "BYTE"),
        MEMBER(cMarketingRevision, 40, 1, "char"),
        MEMBER(bControllerFlags, 41, 1, "BYTE"),
        MEMBER(bHostFlags, 42, 1, "BYTE"),
        MEMBER(bExpandDisableCode, 43, 1, "BYTE"),
        MEMBER(bProtocolChipCount, 44, 1, "BYTE"),
        MEMBER(dwMaximumBlocks, 45, 4, "DWORD"),
        MEMBER(dwControllerClock, 49, 4, "DWORD"),
        MEMBER(bDrivesPerBus, 53, 1, "BYTE"),
        MEMBER(pbBigDrivePresentMap, 54, 16, "BYTE []"),
        MEMBER(pbBigExternalDriveMap, 70, 16, "BYTE []"),
        MEMBER(pbBigNonDiskMap, 86, 16, "BYTE []"),
        MEMBER(wTaskFlags, 102, 2, "WORD"),
        MEMBER(bBussesForICL, 104, 1, "BYTE"),
        MEMBER(bSupportedControllerModes, 105, 1, "BYTE"),
        MEMBER(bCurrentControllerMode, 106, 1, "BYTE"),
        MEMBER(bControllerStatus, 107, 1, "BYTE"),
        MEMBER(bRedundantFailureReason, 108, 1, "BYTE"),
        MEMBER(bUnsupportedVORSEBusses, 109, 1, "BYTE"),
        MEMBER(bHostI2CAutorev, 110, 1, "BYTE"),
        MEMBER(bCPLDRevision, 111, 1, "BYTE"),
        MEMBER(bFibreChipCount, 112, 1, "BYTE"),
        MEMBER(bDaughterboardType, 113, 1, "BYTE"),
        MEMBER(bMoreSwappedCableFlags, 114, 1, "BYTE"),
        MEMBER(bAccessModuleStatus, 116, 1, "BYTE"),
        MEMBER(bVLQSupport, 117, 1, "BYTE"),
        MEMBER(pbFeaturesSupported, 118, 11, "BYTE []"),
        MEMBER(sROMInactiveRev, 129, 4, "char []"),
        MEMBER(bActiveROMStatus, 133, 1, "BYTE"),
        MEMBER(bPPCtoPCIBridgeStatus, 134, 1, "BYTE"),
        MEMBER(dwRedundantServerInfo, 135, 4, "DWORD"),
        MEMBER(bPercentWriteCache, 139, 1, "BYTE"),
        MEMBER(wDaughterboardSizeInMB, 140, 2, "WORD"),
        MEMBER(bCacheBatteryCount, 142, 1, "BYTE"),
        MEMBER(wTotalAvailableMemorySize, 143, 2, "WORD"),
        MEMBER(bMoreControllerFlags, 145, 1, "BYTE"),
        MEMBER(bXBoardHostI2CAutorev, 146, 1, "BYTE"),
        MEMBER(bBatteryPICRev, 147, 1, "BYTE"),
        MEMBER(sDDFFVersion, 148, 4, "char []"),
        MEMBER(wMaximumLogicalDevicesSupported, 152, 2, "WORD"),
        MEMBER(wExtendedLogicalUnitCount, 154, 2, "WORD"),
        MEMBER(wMaximumPhysicalDevicesSupported, 156, 2, "WORD"),
        MEMBER(wMaximumPhysicalDrivesPerLogicalUnit, 158, 2, "WORD"),
        MEMBER(bEnclosureCount, 160, 1, "BYTE"),
        MEMBER(bExpanderCount, 161, 1, "BYTE"),
        MEMBER(wOffsetToExtendedDrivePresentMap, 162, 2, "WORD"),
        MEMBER(wOffsetToExtendedExternalDriveMap, 164, 2, "WORD"),
        MEMBER(wOffsetToExtendedNonDiskMap, 166, 2, "WORD"),
        MEMBER(bInternalPortStatus, 168, 8, "BYTE []"),
        MEMBER(bExternalPortStatus, 176, 8, "BYTE []"),
        MEMBER(dwYetMoreControllerFlags, 184, 4, "DWORD"),
        MEMBER(bLastLockup, 188, 1, "BYTE"),
        MEMBER(bPCISlot, 189, 1, "BYTE"),
        MEMBER(wFirmwareBuildNumber, 190, 2, "WORD"),
        MEMBER(dwMaximumSafeFullStripeSizeMB, 192, 4, "DWORD"),
        MEMBER(dwTotalStructureLength, 196, 4, "DWORD"),
        MEMBER(sVendorID, 200, 8, "char []"),
        MEMBER(sProductID, 208, 16, "char []"),
        MEMBER(dwExtendedLastLockup, 224, 4, "DWORD"),
        MEMBER(wMaximumRAID01StripeSize, 228, 2, "WORD"),
        MEMBER(wMaximumRAID45StripeSize, 230, 2, "WORD"),
        MEMBER(wMaximumRAID6StripeSize, 232, 2, "WORD"),
        MEMBER(wYetMoreSwappedCableFlags, 234, 2, "WORD"),
        MEMBER(bMaximumDevicePaths, 236, 1, "BYTE"),
        MEMBER(reserved2, 237, 1, "RESERVED"),
        MEMBER(wOffsetToZonedInDriveMap, 238, 2, "WORD"),
        MEMBER(dwFixedStructureLength, 240, 4, "DWORD"),
        MEMBER(sFirmwareCompileTimeStamp, 244, 24, "char []"),
        MEMBER(dwEvenMoreControllerFlags, 268, 4, "DWORD"),
        MEMBER(wHostInitializationCode, 272, 2, "WORD"),
        MEMBER(wPembaImageSize, 274, 2, "WORD"),
        MEMBER(sOptionRomFWRev, 276, 4, "char []"),
        MEMBER(wOptionRomFWBuild, 280, 2, "WORD"),
        MEMBER(wEncryptionStatus, 282, 2, "WORD"),
        MEMBER(dwExtraControllerFlags, 284, 4, "DWORD"),
        MEMBER(reserved1, 288, 224, "RESERVED []"),
    });
}

// The word at offset 3 is what depends on packing. Aligned naturally it would start at 4, and the
// members behind it would follow, wQueueDepth going from 6 to 8. The last named field ends at 188
// and the reserved tail of 324 bytes brings the total to 512, so a new field must be taken out of
// that tail.
PinnedLayout controllerParameters()
{
    using Pinned = CONTROLLER_PARAMETERS;
    return pinned<Pinned>("CONTROLLER_PARAMETERS", 512, {
        MEMBER(bLEDFlag, 0, 1, "BYTE"),
        MEMBER(bCmdListVerification, 1, 1, "BYTE"),
        MEMBER(bBackedOutWriteDrives, 2, 1, "BYTE"),
        MEMBER(wParityStripes, 3, 2, "WORD"),
        MEMBER(bControllerConfigurationFlags, 5, 1, "BYTE"),
        MEMBER(wQueueDepth, 6, 2, "WORD"),
        MEMBER(wElevatorTrend, 8, 2, "WORD"),
        MEMBER(bElevatorState, 10, 1, "BYTE"),
        MEMBER(bForceScanComplete, 11, 1, "BYTE"),
        MEMBER(bForcedTransferMode, 12, 1, "BYTE"),
        MEMBER(bForcedTransferWidth, 13, 1, "BYTE"),
        MEMBER(bRebuildPriority, 14, 1, "BYTE"),
        MEMBER(bExpandPriority, 15, 1, "BYTE"),
        MEMBER(bHostSdbASICFix, 16, 1, "BYTE"),
        MEMBER(bPDPIBurstDisabled, 17, 1, "BYTE"),
        MEMBER(sSoftwareName, 18, 64, "char []"),
        MEMBER(sHardwareName, 82, 32, "char []"),
        MEMBER(bBridgeRevision, 114, 1, "BYTE"),
        MEMBER(bSnapshotPriority, 115, 1, "BYTE"),
        MEMBER(dwOSSpecific, 116, 4, "DWORD"),
        MEMBER(bPOSTPromptTimeout, 120, 1, "BYTE"),
        MEMBER(bAutomaticDriveSlamming, 121, 1, "BYTE"),
        MEMBER(bDevicePathSelectionMethod, 122, 1, "BYTE"),
        MEMBER(bNVRAMFlags, 123, 1, "BYTE"),
        MEMBER(bCacheNVRAMFlags, 124, 1, "BYTE"),
        MEMBER(bDriveConfigurationFlags, 125, 1, "BYTE"),
        MEMBER(reserved2, 126, 2, "RESERVED []"),
        MEMBER(bOverTemperatureWarning, 128, 1, "BYTE"),
        MEMBER(bOverTemperatureShutdown, 129, 1, "BYTE"),
        MEMBER(bOverTemperatureConditionCancelled, 130, 1, "BYTE"),
        MEMBER(bMaxCoalesceCommands, 131, 1, "BYTE"),
        MEMBER(dwMaxCoalesceDelay, 132, 4, "DWORD"),
        MEMBER(sPEMBAPassword, 136, 4, "char []"),
        MEMBER(sAccessID, 140, 16, "char []"),
        MEMBER(sPrimaryBootLUN, 156, 16, "char []"),
        MEMBER(sSecondaryBootLUN, 172, 16, "char []"),
        MEMBER(reserved1, 188, 324, "RESERVED []"),
    });
}

// Members up to offset 145 fall on their natural boundaries, so packing first matters at
// dwFixedStructureLength: 146 is not a multiple of four, and an unpacked struct would place it at
// 148. The reserved tail then runs from 150 for 362 bytes to the end at 512. The misspelt
// "Prefered" in two member names is part of what the order test compares, so it has to match the
// struct and the table.
PinnedLayout redundantControllerParameters()
{
    using Pinned = REDUNDANT_CONTROLLER_PARAMETERS;
    return pinned<Pinned>("REDUNDANT_CONTROLLER_PARAMETERS", 512, {
        MEMBER(bSupportedControllerModes, 0, 1, "BYTE"),
        MEMBER(bCurrentControllerMode, 1, 1, "BYTE"),
        MEMBER(bControllerStatus, 2, 1, "BYTE"),
        MEMBER(bRedundantFailureReason, 3, 1, "BYTE"),
        MEMBER(dwRedundantWarningCodes, 4, 4, "DWORD"),
        MEMBER(bSlotControlFlags, 8, 1, "BYTE"),
        MEMBER(bLinkedIRQ, 9, 1, "BYTE"),
        MEMBER(wLinked16bitIOAddress, 10, 2, "WORD"),
        MEMBER(dwLinkedMemoryAddress, 12, 4, "DWORD"),
        MEMBER(sCurrentControllerIdentifier, 16, 32, "char []"),
        MEMBER(sLinkedControllerIdentifier, 48, 32, "char []"),
        MEMBER(sCommonControllerIdentifier, 80, 32, "char []"),
        MEMBER(bCurrentControllerType, 112, 1, "BYTE"),
        MEMBER(bLinkedControllerType, 113, 1, "BYTE"),
        MEMBER(wMoreSlotControlFlags, 114, 2, "WORD"),
        MEMBER(dwLinked32bitIOAddress, 116, 4, "DWORD"),
        MEMBER(pbPhysicalSlots, 120, 2, "BYTE []"),
        MEMBER(pbControllerOrder, 122, 2, "BYTE []"),
        MEMBER(dwCurrentLunOwnership, 124, 4, "DWORD"),
        MEMBER(dwPreferedLunOwnership, 128, 4, "DWORD"),
        MEMBER(bMinimumPercentProxiedRequests, 132, 1, "BYTE"),
        MEMBER(bMinimumRequestsForImplicitPathChange, 133, 1, "BYTE"),
        MEMBER(bMinimumPathOwnershipTimeAfterBoot, 134, 1, "BYTE"),
        MEMBER(bMinimumPathOwnershipTimeAfterPathChange, 135, 1, "BYTE"),
        MEMBER(wOffsetToExtendedCurrentLunOwnership, 136, 2, "WORD"),
        MEMBER(wOffsetToExtendedPreferedLunOwnership, 138, 2, "WORD"),
        MEMBER(dwTotalStructureLength, 140, 4, "DWORD"),
        MEMBER(wMaximumLogicalDevicesSupported, 144, 2, "WORD"),
        MEMBER(dwFixedStructureLength, 146, 4, "DWORD"),
        MEMBER(reserved1, 150, 362, "RESERVED []"),
    });
}

// Two kinds of nested records appear here. The port arrays at 496 and 592 take 96 bytes each,
// which is eight PHYSICAL_PORT_INFO records of 12, and those at 708 and 964 take 256 each, eight
// records of 32. A change in either record's size moves everything after it. reserved2 is a single
// byte but is still described as an array, and bNodeName is char [] although bPortName is BYTE [],
// so the type text cannot be inferred from size or prefix.
PinnedLayout subsystemParameters()
{
    using Pinned = SUBSYSTEM_PARAMETERS;
    return pinned<Pinned>("SUBSYSTEM_PARAMETERS", 1600, {
        MEMBER(bControllerSlotNumber, 0, 1, "BYTE"),
        MEMBER(reserved4, 1, 3, "RESERVED []"),
        MEMBER(sChassisSerialNumber, 4, 32, "char []"),
        MEMBER(bPortName, 36, 8, "BYTE []"),
        MEMBER(sControllerSerialNumber, 44, 32, "char []"),
        MEMBER(sCacheSerialNumber, 76, 32, "char []"),
        MEMBER(bLinkedPortName, 108, 8, "BYTE []"),
        MEMBER(sLinkedControllerSerialNumber, 116, 32, "char []"),
        MEMBER(sLinkedCacheSerialNumber, 148, 32, "char []"),
        MEMBER(sSystemBoardSerialNumber, 180, 32, "char []"),
        MEMBER(sPowerBackplaneSerialNumber, 212, 32, "char []"),
        MEMBER(sSCSIDriveBackplaneSerialNumber, 244, 32, "char []"),
        MEMBER(sFanModuleSerialNumber, 276, 32, "char []"),
        MEMBER(sPowerSupply0SerialNumber, 308, 32, "char []"),
        MEMBER(sPowerSupply1SerialNumber, 340, 32, "char []"),
        MEMBER(sPowerBayFanModuleSerialNumber, 372, 32, "char []"),
        MEMBER(sFibreDaughterBoardSerialNumber, 404, 16, "char []"),
        MEMBER(bNodeName, 420, 8, "char []"),
        MEMBER(sDriveBackplane1SerialNumber, 428, 32, "char []"),
        MEMBER(sFanModule1SerialNumber, 460, 32, "char []"),
        MEMBER(bInternalPortCount, 492, 1, "BYTE"),
        MEMBER(bExternalPortCount, 493, 1, "BYTE"),
        MEMBER(reserved3, 494, 2, "RESERVED []"),
        MEMBER(internalPortInfo, 496, 96, "PHYSICAL_PORT_INFO []"),
        MEMBER(externalPortInfo, 592, 96, "PHYSICAL_PORT_INFO []"),
        MEMBER(sProductID, 688, 16, "char []"),
        MEMBER(dwTotalStructureLength, 704, 4, "DWORD"),
        MEMBER(additionalInternalPortInfo, 708, 256, "ADDITIONAL_PHYSICAL_PORT_INFO []"),
        MEMBER(additionalExternalPortInfo, 964, 256, "ADDITIONAL_PHYSICAL_PORT_INFO []"),
        MEMBER(bControllerTemperature, 1220, 1, "BYTE"),
        MEMBER(bCacheModuleTemperature, 1221, 1, "BYTE"),
        MEMBER(bSupercapTemperature, 1222, 1, "BYTE"),
        MEMBER(reserved2, 1223, 1, "RESERVED []"),
        MEMBER(sHBAFirmwareRev, 1224, 16, "BYTE []"),
        MEMBER(sHBAModeOptionROMRev, 1240, 16, "BYTE []"),
        MEMBER(wCacheModuleDataWidth, 1256, 2, "WORD"),
        MEMBER(wCacheModuleXferRate, 1258, 2, "WORD"),
        MEMBER(reserved1, 1260, 340, "RESERVED []"),
    });
}

// Twelve bytes is a packed size. Where an eight-byte integer is aligned to eight, the struct would
// be padded to 16 while its three offsets stayed right, so the size test is what notices. In
// SUBSYSTEM_PARAMETERS the eight-record arrays would then grow from 96 to 128 bytes.
PinnedLayout physicalPortInfo()
{
    using Pinned = PHYSICAL_PORT_INFO;
    return pinned<Pinned>("PHYSICAL_PORT_INFO", 12, {
        MEMBER(qwControllerPhyMap, 0, 8, "QWORD"),
        MEMBER(sPhysicalPort, 8, 2, "char []"),
        MEMBER(reserved, 10, 2, "RESERVED []"),
    });
}

// Eight bytes of data and 24 reserved make a 32-byte record. Since it holds nothing but bytes,
// packing has no effect on it; its size matters because SUBSYSTEM_PARAMETERS stores two arrays of
// 256 bytes, each with eight of these.
PinnedLayout additionalPhysicalPortInfo()
{
    using Pinned = ADDITIONAL_PHYSICAL_PORT_INFO;
    return pinned<Pinned>("ADDITIONAL_PHYSICAL_PORT_INFO", 32, {
        MEMBER(bSASAddress, 0, 8, "BYTE []"),
        MEMBER(reserved, 8, 24, "RESERVED []"),
    });
}

// Each member already sits on its natural boundary, so this layout would come out the same without
// packing. The 32-byte array at 8 ends at 40, two words and two double words follow, and the tail
// of 460 bytes starts at 52 and closes the structure at 512.
PinnedLayout senseExpansionAbility()
{
    using Pinned = SENSE_EXPANSION_ABILITY;
    return pinned<Pinned>("SENSE_EXPANSION_ABILITY", 512, {
        MEMBER(dwSupportFlags, 0, 4, "DWORD"),
        MEMBER(dwExpansionMemorySize, 4, 4, "DWORD"),
        MEMBER(pbTransformationCapabilityStatus, 8, 32, "BYTE []"),
        MEMBER(wOffsetToExtendedTransformationCapabilityStatus, 40, 2, "WORD"),
        MEMBER(wMaximumLogicalDevicesSupported, 42, 2, "WORD"),
        MEMBER(dwTotalStructureLength, 44, 4, "DWORD"),
        MEMBER(dwFixedStructureLength, 48, 4, "DWORD"),
        MEMBER(reserved1, 52, 460, "RESERVED []"),
    });
}

// The 80-byte message starts at 74, directly after the 64 data bytes that begin at 10, and ends at
// 154. That leaves dwEventTag two bytes past a multiple of four, as is dwEventSeconds at 162.
// Unpacked, the tag would move to 156. Two reserved blocks surround dwSSPFlags at 184, so space
// taken from the first one must not move that field.
PinnedLayout notifyOnEvent()
{
    using Pinned = NOTIFY_ON_EVENT;
    return pinned<Pinned>("NOTIFY_ON_EVENT", 512, {
        MEMBER(dwRelativeControllerTime, 0, 4, "DWORD"),
        MEMBER(wEventClassCode, 4, 2, "WORD"),
        MEMBER(wEventSubClassCode, 6, 2, "WORD"),
        MEMBER(wEventDetailCode, 8, 2, "WORD"),
        MEMBER(bEventSpecificDataFields, 10, 64, "BYTE []"),
        MEMBER(sMessage, 74, 80, "char []"),
        MEMBER(dwEventTag, 154, 4, "DWORD"),
        MEMBER(bEventDay, 158, 1, "BYTE"),
        MEMBER(bEventMonth, 159, 1, "BYTE"),
        MEMBER(wEventYear, 160, 2, "WORD"),
        MEMBER(dwEventSeconds, 162, 4, "DWORD"),
        MEMBER(reserved2, 166, 18, "RESERVED []"),
        MEMBER(dwSSPFlags, 184, 4, "DWORD"),
        MEMBER(reserved1, 188, 324, "RESERVED []"),
    });
}

// Three words start at the odd offsets 9, 11 and 13, and the single byte at 15 brings the layout
// back to a multiple of four at 16. dwCacheFailureMap is unaligned as well, at 211. The row for
// reserved2 has the type BYTE, unlike the other two reserved members, because the described type
// is compared as text and the name plays no part in it.
PinnedLayout cacheConfigStatus()
{
    using Pinned = CACHE_CONFIG_STATUS;
    return pinned<Pinned>("CACHE_CONFIG_STATUS", 512, {
        MEMBER(dwCacheDisabledMap, 0, 4, "DWORD"),
        MEMBER(wReadCacheSize, 4, 2, "WORD"),
        MEMBER(wWriteCacheSize, 6, 2, "WORD"),
        MEMBER(bDisableFlag, 8, 1, "BYTE"),
        MEMBER(wOffsetToExtendedCacheDisabledMap, 9, 2, "WORD"),
        MEMBER(wOffsetToExtendedCacheFailureMap, 11, 2, "WORD"),
        MEMBER(wOffsetToExtendedReadCacheDisabledMap, 13, 2, "WORD"),
        MEMBER(bCacheConfigurationFlags, 15, 1, "BYTE"),
        MEMBER(dwTotalStructureLength, 16, 4, "DWORD"),
        MEMBER(wMaximumLogicalDevicesSupported, 20, 2, "WORD"),
        MEMBER(wOffsetToExtendedWriteCacheDisabledMap, 22, 2, "WORD"),
        MEMBER(dwFixedStructureLength, 24, 4, "DWORD"),
        MEMBER(reserved3, 28, 4, "RESERVED []"),
        MEMBER(dwCacheFlags, 32, 4, "DWORD"),
        MEMBER(wCacheDisableCode, 36, 2, "WORD"),
        MEMBER(wTotalMemorySize, 38, 2, "WORD"),
        MEMBER(wBatteryCount, 40, 2, "WORD"),
        MEMBER(wBatteryStatus, 42, 2, "WORD"),
        MEMBER(wParityReadErrors, 44, 2, "WORD"),
        MEMBER(wParityWriteErrors, 46, 2, "WORD"),
        MEMBER(bErrorLog, 48, 160, "BYTE []"),
        MEMBER(wFailedBatteries, 208, 2, "WORD"),
        MEMBER(bBoardPresent, 210, 1, "BYTE"),
        MEMBER(dwCacheFailureMap, 211, 4, "DWORD"),
        MEMBER(bMaxErrorLogEntries, 215, 1, "BYTE"),
        MEMBER(bNVRAMLoadStatus, 216, 1, "BYTE"),
        MEMBER(bMemorySizeShiftFactor, 217, 1, "BYTE"),
        MEMBER(wNonBatteryBackedMemorySize, 218, 2, "WORD"),
        MEMBER(bMemoryState, 220, 1, "BYTE"),
        MEMBER(bCacheAutoRev, 221, 1, "BYTE"),
        MEMBER(wTotalAvailableMemorySize, 222, 2, "WORD"),
        MEMBER(bPercentReadCache, 224, 1, "BYTE"),
        MEMBER(bPercentWriteCache, 225, 1, "BYTE"),
        MEMBER(bDefaultPercentReadCache, 226, 1, "BYTE"),
        MEMBER(bDefaultPercentWriteCache, 227, 1, "BYTE"),
        MEMBER(wInstalledBatteries, 228, 2, "WORD"),
        MEMBER(bCacheSupportFlags, 230, 1, "BYTE"),
        MEMBER(reserved2, 231, 1, "BYTE"),
        MEMBER(bDetailedBatteryStatus, 232, 16, "BYTE []"),
        MEMBER(bDetailedBrellquistHardwareStatus, 248, 8, "BYTE []"),
        MEMBER(reserved1, 256, 256, "RESERVED []"),
    });
}

// The caching-volume parameters, as reported and as given for creation, share one layout.
template <class Pinned>
PinnedLayout luCacheParameters(const char* name)
{
    // The rows are written once and checked against whichever struct the template is instantiated
    // with, so the two structs cannot drift apart unnoticed. A member added to one alone makes its
    // count differ from this table. wPrimaryLUN at 5 and dwCacheLineSizeBlocks at 7 are unaligned
    // and rely on packing. The two reserved blocks at 13 and 64 touch, 13 + 51 = 64, but stay
    // separate rows because the described table is compared entry by entry.
    return pinned<Pinned>(name, 512, {
        MEMBER(wValidDataLength, 0, 2, "WORD"),
        MEMBER(bVersion, 2, 1, "BYTE"),
        MEMBER(bCachingAlgorithm, 3, 1, "BYTE"),
        MEMBER(bWritePolicy, 4, 1, "BYTE"),
        MEMBER(wPrimaryLUN, 5, 2, "WORD"),
        MEMBER(dwCacheLineSizeBlocks, 7, 4, "DWORD"),
        MEMBER(bMaxWriteCommands, 11, 1, "BYTE"),
        MEMBER(bMaxReadCommands, 12, 1, "BYTE"),
        MEMBER(reserved1, 13, 51, "RESERVED []"),
        MEMBER(reserved2, 64, 11, "RESERVED []"),
        MEMBER(bWarmDepth, 75, 1, "BYTE"),
        MEMBER(reserved3, 76, 436, "BYTE []"),
    });
}

// The template argument selects the struct to measure, and the string names the test case; nothing
// links the two, so they have to be changed together.
PinnedLayout luCacheSense() { return luCacheParameters<LU_CACHE_SENSE>("LU_CACHE_SENSE"); }

// Instantiates the same rows for the second struct, giving it its own size, placement and
// description tests under its own name.
PinnedLayout luCacheCreate() { return luCacheParameters<LU_CACHE_CREATE>("LU_CACHE_CREATE"); }

// Eight QWORD counters run from 8 to 71 on eight-byte boundaries. The four-byte dwLoadFailures at
// 72 then moves the last four to 76, 84, 92 and 100, which are multiples of four only. Where
// eight-byte integers are aligned to eight, an unpacked struct would put the first of these at 80.
// The tail is described as BYTE [] and not as RESERVED [].
PinnedLayout luCacheStats()
{
    using Pinned = LU_CACHE_STATS;
    return pinned<Pinned>("LU_CACHE_STATS", 512, {
        MEMBER(wValidDataLength, 0, 2, "WORD"),
        MEMBER(bVersion, 2, 1, "BYTE"),
        MEMBER(bCacheState, 3, 1, "BYTE"),
        MEMBER(dwDirtyCacheLines, 4, 4, "DWORD"),
        MEMBER(qwReadCacheHits, 8, 8, "QWORD"),
        MEMBER(qwReadCacheMissDoLoad, 16, 8, "QWORD"),
        MEMBER(qwReadCacheMissLoading, 24, 8, "QWORD"),
        MEMBER(qwReadCacheMissSkip, 32, 8, "QWORD"),
        MEMBER(qwWriteCacheHits, 40, 8, "QWORD"),
        MEMBER(qwWriteCacheMissDoLoad, 48, 8, "QWORD"),
        MEMBER(qwWriteCacheMissLoading, 56, 8, "QWORD"),
        MEMBER(qwWriteCacheMissSkip, 64, 8, "QWORD"),
        MEMBER(dwLoadFailures, 72, 4, "DWORD"),
        MEMBER(qwReadCacheMissTotal, 76, 8, "QWORD"),
        MEMBER(qwWriteCacheMissTotal, 84, 8, "QWORD"),
        MEMBER(qwReadCacheMissLocked, 92, 8, "QWORD"),
        MEMBER(qwWriteCacheMissLocked, 100, 8, "QWORD"),
        MEMBER(reserved1, 108, 404, "BYTE []"),
    });
}

// After an 11-byte head the same seven-byte group appears four times, group n starting at 11 + 7 *
// n: 11, 18, 25 and 32. Within a group the word is two bytes in, so group 3 has it at 34. Because
// a group has an odd length, the words alternate between odd and even offsets and need packing.
// The last group ends at 39, where 473 filler bytes begin.
PinnedLayout luCacheRamInfo()
{
    using Pinned = LU_CACHE_RAM_INFO;
    return pinned<Pinned>("LU_CACHE_RAM_INFO", 512, {
        MEMBER(wValidDataLength, 0, 2, "WORD"),
        MEMBER(bVersion, 2, 1, "BYTE"),
        MEMBER(dwMemoryUsedForLUCacheBytes, 3, 4, "DWORD"),
        MEMBER(dwMemoryAvailableForLUCacheBytes, 7, 4, "DWORD"),
        MEMBER(bAlgo0Type, 11, 1, "BYTE"),
        MEMBER(bAlgo0BytesPerCacheLine, 12, 1, "BYTE"),
        MEMBER(wAlgo0FixedHeaderSizeBytes, 13, 2, "WORD"),
        MEMBER(bAlgo0DataVolumesPerCacheVolume, 15, 1, "BYTE"),
        MEMBER(bAlgo0MaxCacheVolumeSizeBits, 16, 1, "BYTE"),
        MEMBER(bAlgo0MaxDataVolumeSizeBits, 17, 1, "BYTE"),
        MEMBER(bAlgo1Type, 18, 1, "BYTE"),
        MEMBER(bAlgo1BytesPerCacheLine, 19, 1, "BYTE"),
        MEMBER(wAlgo1FixedHeaderSizeBytes, 20, 2, "WORD"),
        MEMBER(bAlgo1DataVolumesPerCacheVolume, 22, 1, "BYTE"),
        MEMBER(bAlgo1MaxCacheVolumeSizeBits, 23, 1, "BYTE"),
        MEMBER(bAlgo1MaxDataVolumeSizeBits, 24, 1, "BYTE"),
        MEMBER(bAlgo2Type, 25, 1, "BYTE"),
        MEMBER(bAlgo2BytesPerCacheLine, 26, 1, "BYTE"),
        MEMBER(wAlgo2FixedHeaderSizeBytes, 27, 2, "WORD"),
        MEMBER(bAlgo2DataVolumesPerCacheVolume, 29, 1, "BYTE"),
        MEMBER(bAlgo2MaxCacheVolumeSizeBits, 30, 1, "BYTE"),
        MEMBER(bAlgo2MaxDataVolumeSizeBits, 31, 1, "BYTE"),
        MEMBER(bAlgo3Type, 32, 1, "BYTE"),
        MEMBER(bAlgo3BytesPerCacheLine, 33, 1, "BYTE"),
        MEMBER(wAlgo3FixedHeaderSizeBytes, 34, 2, "WORD"),
        MEMBER(bAlgo3DataVolumesPerCacheVolume, 36, 1, "BYTE"),
        MEMBER(bAlgo3MaxCacheVolumeSizeBits, 37, 1, "BYTE"),
        MEMBER(bAlgo3MaxDataVolumeSizeBits, 38, 1, "BYTE"),
        MEMBER(reserved1, 39, 473, "BYTE []"),
    });
}

// One word carries the content and 510 reserved bytes fill up the 512-byte block. Other structures
// here have the same two sizes, so the member name is what tells this one apart in the order test.
PinnedLayout flushDisableCache()
{
    using Pinned = FLUSH_DISABLE_CACHE;
    return pinned<Pinned>("FLUSH_DISABLE_CACHE", 512, {
        MEMBER(wDisableFlag, 0, 2, "WORD"),
        MEMBER(reserved, 2, 510, "RESERVED []"),
    });
}

// Logical drives.
PinnedLayout logicalDriveConfig()
{
    using Pinned = LOGICAL_DRIVE_CONFIG;
    // The 16-byte DRIVE_PARAM_TABLE is pinned as one block at 30, and its inner members have a
    // table of their own. Several later fields are unaligned, among them dwBackupTimestamp at 89,
    // wLUCacheOtherUnitNumber at 271 and dwCacheLineSizeBlocks at 275. reserved1 is one byte long
    // but described as an array. The reserved names go from reserved3 to reserved5, and they are
    // compared literally, so renumbering them here alone breaks the match with the struct.
    return pinned<Pinned>("LOGICAL_DRIVE_CONFIG", 512, {
        MEMBER(dwSignature, 0, 4, "DWORD"),
        MEMBER(wCPCPort, 4, 2, "WORD"),
        MEMBER(bDataDistributionMode, 6, 1, "BYTE"),
        MEMBER(bSurfaceAnalysisControl, 7, 1, "BYTE"),
        MEMBER(wPhysicalDrives, 8, 2, "WORD"),
        MEMBER(wAssignedDrives, 10, 2, "WORD"),
        MEMBER(wFaultToleranceMode, 12, 2, "WORD"),
        MEMBER(wDrivesConsumedForFaultTolerance, 14, 2, "WORD"),
        MEMBER(qwBigBlocksInLogicalDrive, 16, 8, "QWORD"),
        MEMBER(wBlockSize, 24, 2, "WORD"),
        MEMBER(bMoreUnitFlags, 26, 1, "BYTE"),
        MEMBER(reserved1, 27, 1, "RESERVED []"),
        MEMBER(bFastParityInitialization, 28, 1, "BYTE"),
        MEMBER(bNumberOfParityGroups, 29, 1, "BYTE"),
        MEMBER(logicalDriveParamTable, 30, 16, "DRIVE_PARAM_TABLE"),
        MEMBER(dwDriveAssignmentMap, 46, 4, "DWORD"),
        MEMBER(wDistribution, 50, 2, "WORD"),
        MEMBER(dwSpareAssignmentMap, 52, 4, "DWORD"),
        MEMBER(bBreakUpFlags, 56, 1, "BYTE"),
        MEMBER(bConfigurationFlags, 57, 1, "BYTE"),
        MEMBER(dwOtherVolumeSignature, 58, 4, "DWORD"),
        MEMBER(wOS, 62, 2, "WORD"),
        MEMBER(bControllerOrder, 64, 1, "BYTE"),
        MEMBER(bAdditionalInfo, 65, 1, "BYTE"),
        MEMBER(dwDataOffset, 66, 4, "DWORD"),
        MEMBER(bBackedOutWriteDrives, 70, 1, "BYTE"),
        MEMBER(bParityDistributionMode, 71, 1, "BYTE"),
        MEMBER(bParityShiftFactor, 72, 1, "BYTE"),
        MEMBER(bBIOSDisableFlag, 73, 1, "BYTE"),
        MEMBER(dwBlocksOnVolume, 74, 4, "DWORD"),
        MEMBER(dwBlocksPerDrive, 78, 4, "DWORD"),
        MEMBER(bConfigModMajorVer, 82, 1, "BYTE"),
        MEMBER(bConfigModMinorVer, 83, 1, "BYTE"),
        MEMBER(bGUIMajorVer, 84, 1, "BYTE"),
        MEMBER(bGUIMinorVer, 85, 1, "BYTE"),
        MEMBER(bGUIOptions, 86, 1, "BYTE"),
        MEMBER(bLogicalDriveProperty, 87, 1, "BYTE"),
        MEMBER(bLogicalDriveAlignment, 88, 1, "BYTE"),
        MEMBER(dwBackupTimestamp, 89, 4, "DWORD"),
        MEMBER(bScratchPad, 93, 5, "BYTE []"),
        MEMBER(pbBigDriveAssignmentMap, 98, 16, "BYTE []"),
        MEMBER(pbBigSpareAssignmentMap, 114, 16, "BYTE []"),
        MEMBER(bSnapshotSourceVolume, 130, 1, "BYTE"),
        MEMBER(bDriveTypeMixFlag, 131, 1, "BYTE"),
        MEMBER(reserved2, 132, 96, "RESERVED []"),
        MEMBER(bSnapshotResourceVolumeFlag, 228, 1, "BYTE"),
        MEMBER(bSnapshotRISCounter, 229, 1, "BYTE"),
        MEMBER(wExtendedSnapshotSourceVolume, 230, 2, "WORD"),
        MEMBER(wOtherVolumeDriveNumber, 232, 2, "WORD"),
        MEMBER(qwExtendedOffsetToData, 234, 8, "QWORD"),
        MEMBER(qwExtendedBlocksPerDrive, 242, 8, "QWORD"),
        MEMBER(wOffsetToExtendedDriveAssignmentMap, 250, 2, "WORD"),
        MEMBER(wOffsetToExtendedSpareAssignmentMap, 252, 2, "WORD"),
        MEMBER(wOffsetToExtendedPhysicalDriveOrderList, 254, 2, "WORD"),
        MEMBER(dwTotalStructureLength, 256, 4, "DWORD"),
        MEMBER(wMaximumPhysicalDevicesSupported, 260, 2, "WORD"),
        MEMBER(wMaximumPhysicalDrivesPerLogicalUnit, 262, 2, "WORD"),
        MEMBER(dwFixedStructureLength, 264, 4, "DWORD"),
        MEMBER(bLUCacheBits, 268, 1, "BYTE"),
        MEMBER(bLUCacheState, 269, 1, "BYTE"),
        MEMBER(bLUCacheNumberOfPrimaryUnits, 270, 1, "BYTE"),
        MEMBER(wLUCacheOtherUnitNumber, 271, 2, "WORD"),
        MEMBER(bLUCacheCachingAlgorithm, 273, 1, "BYTE"),
        MEMBER(bLUCacheWritePolicy, 274, 1, "BYTE"),
        MEMBER(dwCacheLineSizeBlocks, 275, 4, "DWORD"),
        MEMBER(bLUMaxWriteCmds, 279, 1, "BYTE"),
        MEMBER(bLUMaxReadCmds, 280, 1, "BYTE"),
        MEMBER(reserved3, 281, 7, "RESERVED []"),
        MEMBER(bLUCacheAlgorithmDetails, 288, 12, "BYTE []"),
        MEMBER(reserved5, 300, 212, "RESERVED []"),
    });
}

// This record is embedded in LOGICAL_DRIVE_CONFIG at 30 and in IDENTIFY_LOGICAL_DRIVE at 6, so its
// size of 16 is fixed by both. Offsets in the outer structure are found by adding:
// wPreCompCylinder at 5 lies at byte 35 of the first and byte 11 of the second. The words at 5 and
// 9 are odd even before that.
PinnedLayout driveParamTable()
{
    using Pinned = DRIVE_PARAM_TABLE;
    return pinned<Pinned>("DRIVE_PARAM_TABLE", 16, {
        MEMBER(wMaxCylinders, 0, 2, "WORD"),
        MEMBER(bMaxHeads, 2, 1, "BYTE"),
        MEMBER(bTranslationSignature, 3, 1, "BYTE"),
        MEMBER(bPhysSectorsPerTrack, 4, 1, "BYTE"),
        MEMBER(wPreCompCylinder, 5, 2, "WORD"),
        MEMBER(bMaxECCBurst, 7, 1, "BYTE"),
        MEMBER(bDriveControl, 8, 1, "BYTE"),
        MEMBER(wMaxPhysicalCylinders, 9, 2, "WORD"),
        MEMBER(bMaxPhysicalHeads, 11, 1, "BYTE"),
        MEMBER(wLandingZone, 12, 2, "WORD"),
        MEMBER(bSectorsPerTrack, 14, 1, "BYTE"),
        MEMBER(bChecksum, 15, 1, "BYTE"),
    });
}

// dwBlocksOnVolume follows a single word and so starts at 2, where natural alignment would have
// moved it to 4. The embedded parameter table takes 6 to 21. reserved3 and reserved2 are single
// bytes described as plain RESERVED, without the brackets used for the tail, and the type
// comparison keeps that difference.
PinnedLayout identifyLogicalDrive()
{
    using Pinned = IDENTIFY_LOGICAL_DRIVE;
    return pinned<Pinned>("IDENTIFY_LOGICAL_DRIVE", 512, {
        MEMBER(wBlockSize, 0, 2, "WORD"),
        MEMBER(dwBlocksOnVolume, 2, 4, "DWORD"),
        MEMBER(logicalDriveParamTable, 6, 16, "DRIVE_PARAM_TABLE"),
        MEMBER(bFaultToleranceMode, 22, 1, "BYTE"),
        MEMBER(reserved3, 23, 1, "RESERVED"),
        MEMBER(bBIOSDisableFlag, 24, 1, "BYTE"),
        MEMBER(reserved2, 25, 1, "RESERVED"),
        MEMBER(dwVolumeIdentifier, 26, 4, "DWORD"),
        MEMBER(sVolumeLabel, 30, 64, "char []"),
        MEMBER(qwBigBlocksInLogicalDrive, 94, 8, "QWORD"),
        MEMBER(bPage83Identifier, 102, 16, "BYTE []"),
        MEMBER(reserved1, 118, 394, "RESERVED []"),
    });
}

// A single status byte comes first, so the four-byte map follows at 1 and the two word arrays at 5
// and 69, none of them aligned. The arrays hold 32 words in 64 bytes, while pwBigRemapCount at 555
// holds 128 words in 256. Sizes in these rows are bytes, so an element count must be multiplied
// before it is entered. The fixed members end at 1048, and 488 reserved bytes complete 1536.
PinnedLayout logicalDriveStatus()
{
    using Pinned = LOGICAL_DRIVE_STATUS;
    return pinned<Pinned>("LOGICAL_DRIVE_STATUS", 1536, {
        MEMBER(bUnitStatus, 0, 1, "BYTE"),
        MEMBER(dwDriveFailureMap, 1, 4, "DWORD"),
        MEMBER(wReadErrorCount, 5, 64, "WORD []"),
        MEMBER(wWriteErrorCount, 69, 64, "WORD []"),
        MEMBER(bDriveErrorData, 133, 256, "BYTE []"),
        MEMBER(bDRQTimeOutCount, 389, 32, "BYTE []"),
        MEMBER(dwBlocksLeftToRecover, 421, 4, "DWORD"),
        MEMBER(bDriveRebuilding, 425, 1, "BYTE"),
        MEMBER(wRemapCount, 426, 64, "WORD []"),
        MEMBER(dwReplacementDriveMap, 490, 4, "DWORD"),
        MEMBER(dwActiveSpareMap, 494, 4, "DWORD"),
        MEMBER(bSpareStatus, 498, 1, "BYTE"),
        MEMBER(bSpareToReplaceMap, 499, 32, "BYTE []"),
        MEMBER(dwReplacedMarkedOKMap, 531, 4, "DWORD"),
        MEMBER(bMediaExchanged, 535, 1, "BYTE"),
        MEMBER(bCacheFailure, 536, 1, "BYTE"),
        MEMBER(bExpandFailure, 537, 1, "BYTE"),
        MEMBER(bUnitFlags, 538, 1, "BYTE"),
        MEMBER(pbBigDriveFailureMap, 539, 16, "BYTE []"),
        MEMBER(pwBigRemapCount, 555, 256, "WORD []"),
        MEMBER(pbBigReplacementDriveMap, 811, 16, "BYTE []"),
        MEMBER(pbBigActiveSpareMap, 827, 16, "BYTE []"),
        MEMBER(pbBigSpareToReplaceMap, 843, 128, "BYTE []"),
        MEMBER(pbBigReplacedMarkedOKMap, 971, 16, "BYTE []"),
        MEMBER(bBigDriveRebuilding, 987, 1, "BYTE"),
        MEMBER(qwBigBlocksLeftToRecover, 988, 8, "QWORD"),
        MEMBER(wNeverAccessedLBAZonesMap, 996, 2, "WORD"),
        MEMBER(wUnwrittenLBAZonesMap, 998, 2, "WORD"),
        MEMBER(bSourceResourceVolumeFlag, 1000, 1, "BYTE"),
        MEMBER(bReplicaState, 1001, 1, "BYTE"),
        MEMBER(wExtendedDriveRebuilding, 1002, 2, "WORD"),
        MEMBER(wOffsetToExtendedDriveFailureMap, 1004, 2, "WORD"),
        MEMBER(wOffsetToExtendedReplacementDriveMap, 1006, 2, "WORD"),
        MEMBER(wOffsetToExtendedActiveSpareMap, 1008, 2, "WORD"),
        MEMBER(wOffsetToExtendedReplacedMarkedOKMap, 1010, 2, "WORD"),
        MEMBER(wOffsetToExtendedSpareToReplaceMap, 1012, 2, "WORD"),
        MEMBER(wOffsetToExtendedRemapCount, 1014, 2, "WORD"),
        MEMBER(wOffsetToDriveRebuildPercentage, 1016, 2, "WORD"),
        MEMBER(wMaximumPhysicalDevicesSupported, 1018, 2, "WORD"),
        MEMBER(dwTotalStructureLength, 1020, 4, "DWORD"),
        MEMBER(wOffsetToExtendedRedundantPathFailureMap, 1024, 2, "WORD"),
        MEMBER(bEncryptionFlags, 1026, 1, "BYTE"),
        MEMBER(bRedundantCablingFlags, 1027, 1, "BYTE"),
        MEMBER(pbBigRedundantPathFailureMap, 1028, 16, "BYTE []"),
        MEMBER(dwFixedStructureLength, 1044, 4, "DWORD"),
        MEMBER(reserved1, 1048, 488, "RESERVED []"),
    });
}

// The label begins right behind the four-byte identifier and has 64 bytes, ending at 68. It is
// described as BYTE [], not char [], so changing the type in the struct's description would have
// to be repeated in this row.
PinnedLayout labelLogicalDrive()
{
    using Pinned = LABEL_LOGICAL_DRIVE;
    return pinned<Pinned>("LABEL_LOGICAL_DRIVE", 512, {
        MEMBER(dwLogicalDriveIdentifier, 0, 4, "DWORD"),
        MEMBER(pbLogicalDriveLabel, 4, 64, "BYTE []"),
        MEMBER(reserved, 68, 444, "RESERVED []"),
    });
}

// The 32-byte array is followed at once by the word at 32, then by another word and two double
// words. Since those fall on their natural boundaries, the offsets here do not depend on packing.
// The reserved part starts at 44 and supplies the remaining 468 bytes of the block.
PinnedLayout reorderLogicalDrives()
{
    using Pinned = REORDER_LOGICAL_DRIVES;
    return pinned<Pinned>("REORDER_LOGICAL_DRIVES", 512, {
        MEMBER(pbUnitNumber, 0, 32, "BYTE []"),
        MEMBER(wOffsetToExtendedUnitNumber, 32, 2, "WORD"),
        MEMBER(wMaximumLogicalDevicesSupported, 34, 2, "WORD"),
        MEMBER(dwTotalStructureLength, 36, 4, "DWORD"),
        MEMBER(dwFixedStructureLength, 40, 4, "DWORD"),
        MEMBER(reserved, 44, 468, "RESERVED []"),
    });
}

// The array has 256 words, 512 bytes, so unlike most neighbours this structure needs 1024 bytes in
// total. The length and offset fields come after the array, starting at 512, which means that a
// longer array would move them; the reserved 500 bytes at 524 are the part that can give way.
PinnedLayout mirrorDrivePairInfo()
{
    using Pinned = MIRROR_DRIVE_PAIR_INFO;
    return pinned<Pinned>("MIRROR_DRIVE_PAIR_INFO", 1024, {
        MEMBER(pwPairedDrive, 0, 512, "WORD []"),
        MEMBER(wOffsetToExtendedPairedDrive, 512, 2, "WORD"),
        MEMBER(wMaximumPhysicalDrivesPerLogicalUnit, 514, 2, "WORD"),
        MEMBER(dwTotalStructureLength, 516, 4, "DWORD"),
        MEMBER(dwFixedStructureLength, 520, 4, "DWORD"),
        MEMBER(reserved, 524, 500, "RESERVED []"),
    });
}

// The first two members are four bytes wide and described as DWORD although their names begin with
// w. The rows follow the stored type, so reading a width off the prefix would put the second
// member at 2 instead of 4.
PinnedLayout eraseState()
{
    using Pinned = ERASE_STATE;
    return pinned<Pinned>("ERASE_STATE", 512, {
        MEMBER(wOffsetToPhysicalDriveEraseState, 0, 4, "DWORD"),
        MEMBER(wOffsetToLogicalDriveEraseState, 4, 4, "DWORD"),
        MEMBER(wMaximumPhysicalDevicesSupported, 8, 2, "WORD"),
        MEMBER(wMaximumLogicalDevicesSupported, 10, 2, "WORD"),
        MEMBER(dwTotalStructureLength, 12, 4, "DWORD"),
        MEMBER(dwFixedStructureLength, 16, 4, "DWORD"),
        MEMBER(bSupportFlags, 20, 1, "BYTE"),
        MEMBER(bOptionFlags, 21, 1, "BYTE"),
        MEMBER(reserved, 22, 490, "RESERVED []"),
    });
}

// Seven arrays of 24 QWORDs, 192 bytes each, follow a four-byte date, so array n starts at 4 + 192
// * n; qwFlushRequest, with n = 5, is at 964. Each array is four bytes off an eight-byte boundary,
// and packing is what keeps it there. The total of 1740 is no multiple of eight either, which
// matters for the structure that stores these in an array.
PinnedLayout volumeProfileData()
{
    using Pinned = VOLUME_PROFILE_DATA;
    return pinned<Pinned>("VOLUME_PROFILE_DATA", 1740, {
        MEMBER(dwDate, 0, 4, "DWORD"),
        MEMBER(qwReadRequest, 4, 192, "QWORD []"),
        MEMBER(qwWriteRequest, 196, 192, "QWORD []"),
        MEMBER(qwBlocksRead, 388, 192, "QWORD []"),
        MEMBER(qwBlocksWritten, 580, 192, "QWORD []"),
        MEMBER(qwCacheHits, 772, 192, "QWORD []"),
        MEMBER(qwFlushRequest, 964, 192, "QWORD []"),
        MEMBER(qwPostedWriteByPass, 1156, 192, "QWORD []"),
        MEMBER(reserved, 1348, 392, "RESERVED []"),
    });
}

// Holds 14 records of 1740 bytes, 24360 in all, then two double words. If one record were padded
// to 1744, the array would grow by 56 bytes and both trailing members would move, so a failure
// here together with one in VOLUME_PROFILE_DATA has a single cause.
PinnedLayout volumeProfileDataTotal()
{
    using Pinned = VOLUME_PROFILE_DATA_TOTAL;
    return pinned<Pinned>("VOLUME_PROFILE_DATA_TOTAL", 24368, {
        MEMBER(volumeProfileData, 0, 24360, "VOLUME_PROFILE_DATA []"),
        MEMBER(dwStartDate, 24360, 4, "DWORD"),
        MEMBER(dwStartTime, 24364, 4, "DWORD"),
    });
}

// Physical drives, buses and enclosures.
PinnedLayout physicalDriveStatus()
{
    using Pinned = PHYSICAL_DRIVE_STATUS;
    // The eight two-byte ports and eight one-byte boxes are separate members, not arrays: port n
    // is at 1739 + 2 * (n - 1), so port 8 is at 1753, and box n at 1754 + n. The 64-bit values at
    // 122 and 130 are unaligned. wPHYToAttachedDeviceIndex takes 512 bytes for its 256 words,
    // twice the space of the 256-byte arrays before it. The named part ends at 1932 and 116
    // reserved bytes fill 2048.
    return pinned<Pinned>("PHYSICAL_DRIVE_STATUS", 2048, {
        MEMBER(bSCSIBus, 0, 1, "BYTE"),
        MEMBER(bSCSIID, 1, 1, "BYTE"),
        MEMBER(wBlockSize, 2, 2, "WORD"),
        MEMBER(dwTotalBlocks, 4, 4, "DWORD"),
        MEMBER(dwReservedBlocks, 8, 4, "DWORD"),
        MEMBER(sDriveModel, 12, 40, "char []"),
        MEMBER(sDriveSerialNumber, 52, 40, "char []"),
        MEMBER(sDriveFirmwareRevision, 92, 8, "char []"),
        MEMBER(bSCSIInquiryBits, 100, 1, "BYTE"),
        MEMBER(bTarselDriveStamped, 101, 1, "BYTE"),
        MEMBER(bLastFailureReason, 102, 1, "BYTE"),
        MEMBER(bDeviceFlags, 103, 1, "BYTE"),
        MEMBER(bMoreDeviceFlags, 104, 1, "BYTE"),
        MEMBER(bSCSILun, 105, 1, "BYTE"),
        MEMBER(bYetMoreDeviceFlags, 106, 1, "BYTE"),
        MEMBER(bEvenMoreDeviceFlags, 107, 1, "BYTE"),
        MEMBER(dwSpiSpeedRules, 108, 4, "DWORD"),
        MEMBER(sPhysicalPort, 112, 2, "char []"),
        MEMBER(bPhysicalBox, 114, 1, "BYTE"),
        MEMBER(bPhysicalBay, 115, 1, "BYTE"),
        MEMBER(dwRPM, 116, 4, "DWORD"),
        MEMBER(bDeviceType, 120, 1, "BYTE"),
        MEMBER(bSATAVersion, 121, 1, "BYTE"),
        MEMBER(qwBIGTotalBlockCount, 122, 8, "QWORD"),
        MEMBER(qwRISStartingLBA, 130, 8, "QWORD"),
        MEMBER(dwRISSize, 138, 4, "DWORD"),
        MEMBER(bWWID, 142, 20, "BYTE []"),
        MEMBER(bControllerPHYMap, 162, 32, "BYTE []"),
        MEMBER(wPHYCount, 194, 2, "WORD"),
        MEMBER(bPHYConnectedDeviceType, 196, 256, "BYTE []"),
        MEMBER(bPHYToDriveBayNumber, 452, 256, "BYTE []"),
        MEMBER(wPHYToAttachedDeviceIndex, 708, 512, "WORD []"),
        MEMBER(bBoxIndex, 1220, 1, "BYTE"),
        MEMBER(bZoqSupport, 1221, 1, "BYTE"),
        MEMBER(wExtraDeviceFlags, 1222, 2, "WORD"),
        MEMBER(bNegotiatedLinkRate, 1224, 256, "BYTE []"),
        MEMBER(bPhyToPhyMap, 1480, 256, "BYTE []"),
        MEMBER(bRedundantPathPresentMap, 1736, 1, "BYTE"),
        MEMBER(bRedundantPathFailureMap, 1737, 1, "BYTE"),
        MEMBER(bActivePathNumber, 1738, 1, "BYTE"),
        MEMBER(sMultiPathPort1, 1739, 2, "char []"),
        MEMBER(sMultiPathPort2, 1741, 2, "char []"),
        MEMBER(sMultiPathPort3, 1743, 2, "char []"),
        MEMBER(sMultiPathPort4, 1745, 2, "char []"),
        MEMBER(sMultiPathPort5, 1747, 2, "char []"),
        MEMBER(sMultiPathPort6, 1749, 2, "char []"),
        MEMBER(sMultiPathPort7, 1751, 2, "char []"),
        MEMBER(sMultiPathPort8, 1753, 2, "char []"),
        MEMBER(bMultiPathBox1, 1755, 1, "BYTE"),
        MEMBER(bMultiPathBox2, 1756, 1, "BYTE"),
        MEMBER(bMultiPathBox3, 1757, 1, "BYTE"),
        MEMBER(bMultiPathBox4, 1758, 1, "BYTE"),
        MEMBER(bMultiPathBox5, 1759, 1, "BYTE"),
        MEMBER(bMultiPathBox6, 1760, 1, "BYTE"),
        MEMBER(bMultiPathBox7, 1761, 1, "BYTE"),
        MEMBER(bMultiPathBox8, 1762, 1, "BYTE"),
        MEMBER(bMultiLUNDeviceLUNCount, 1763, 1, "BYTE"),
        MEMBER(sMinimumGoodFirmwareRevision, 1764, 8, "char []"),
        MEMBER(bVendorUniqueInquiryBytes, 1772, 20, "BYTE []"),
        MEMBER(bCurrentTemperature, 1792, 1, "BYTE"),
        MEMBER(bTemperatureThreshold, 1793, 1, "BYTE"),
        MEMBER(bMaximumTemperature, 1794, 1, "BYTE"),
        MEMBER(bLogicalBlocksPerPhysicalBlock, 1795, 1, "BYTE"),
        MEMBER(wCurrentQDepthLimit, 1796, 2, "WORD"),
        MEMBER(pbSwitchName, 1798, 10, "BYTE []"),
        MEMBER(wSwitchPort, 1808, 2, "WORD"),
        MEMBER(pbAlternatePathsSwitchName, 1810, 40, "BYTE []"),
        MEMBER(pbAlternatePathsSwitchPort, 1850, 8, "BYTE []"),
        MEMBER(wPowerOnHours, 1858, 2, "WORD"),
        MEMBER(wPercentEnduranceUsed, 1860, 2, "WORD"),
        MEMBER(bDriveAuthentication, 1862, 1, "BYTE"),
        MEMBER(bVantisCarrierAuthentication, 1863, 1, "BYTE"),
        MEMBER(bVantisCarrierApplicationVersion, 1864, 1, "BYTE"),
        MEMBER(bVantisCarrierBootloaderVersion, 1865, 1, "BYTE"),
        MEMBER(bSanititzeEraseSupport, 1866, 1, "BYTE"),
        MEMBER(bEncryptionFlags, 1867, 1, "BYTE"),
        MEMBER(sEncryptionKeyName, 1868, 64, "char []"),
        MEMBER(reserved1, 1932, 116, "RESERVED []"),
    });
}

// A word is used to select the drive, where RESET_SCSI_DEVICE_OPERATION uses two separate bytes in
// the same place. Both structures are 512 bytes with the reserved part at 2, so the size test
// cannot tell them apart, but the member count can.
PinnedLayout failPhysicalDriveOperation()
{
    using Pinned = FAIL_PHYSICAL_DRIVE_OPERATION;
    return pinned<Pinned>("FAIL_PHYSICAL_DRIVE_OPERATION", 512, {
        MEMBER(wPhysicalDrive, 0, 2, "WORD"),
        MEMBER(reserved, 2, 510, "RESERVED []"),
    });
}

// Bus and ID are single bytes at 0 and 1, so no byte order applies to them. The reserved block
// starts at 2 and gives the 512-byte total.
PinnedLayout resetScsiDeviceOperation()
{
    using Pinned = RESET_SCSI_DEVICE_OPERATION;
    return pinned<Pinned>("RESET_SCSI_DEVICE_OPERATION", 512, {
        MEMBER(bSCSIBus, 0, 1, "BYTE"),
        MEMBER(bSCSIID, 1, 1, "BYTE"),
        MEMBER(reserved, 2, 510, "RESERVED []"),
    });
}

// Eight bytes with no reserved tail, so there is no spare room: any added member changes the total
// size. The two leading bytes put the word at 2 and the double word at 4, which are also their
// natural boundaries.
PinnedLayout markBadSector()
{
    using Pinned = MARK_BAD_SECTOR;
    return pinned<Pinned>("MARK_BAD_SECTOR", 8, {
        MEMBER(bDriveNumber, 0, 1, "BYTE"),
        MEMBER(bBytesToInvert, 1, 1, "BYTE"),
        MEMBER(wStartingByteToInvert, 2, 2, "WORD"),
        MEMBER(dwTargetBlock, 4, 4, "DWORD"),
    });
}

// Five double words take the first 20 bytes and the 16-byte drive map ends at 36. The two reserved
// bytes at 36 and the six single bytes from 38 to 43 together fill eight bytes, which puts
// dwSenseDataInfo at 44. Dropping the reserved pair would move it and shrink the total from 48 to
// 46 under packing.
PinnedLayout injectFault()
{
    using Pinned = INJECT_FAULT;
    return pinned<Pinned>("INJECT_FAULT", 48, {
        MEMBER(dwTimeToFirstFault, 0, 4, "DWORD"),
        MEMBER(dwTimeBetweenFaults, 4, 4, "DWORD"),
        MEMBER(dwFailureTypes, 8, 4, "DWORD"),
        MEMBER(dwErrorTypes, 12, 4, "DWORD"),
        MEMBER(dwBusMap, 16, 4, "DWORD"),
        MEMBER(pbDriveMap, 20, 16, "BYTE []"),
        MEMBER(reserved, 36, 2, "RESERVED []"),
        MEMBER(bCAMStatus, 38, 1, "BYTE"),
        MEMBER(bSCSIStatus, 39, 1, "BYTE"),
        MEMBER(bSenseKey, 40, 1, "BYTE"),
        MEMBER(bSenseCode, 41, 1, "BYTE"),
        MEMBER(bSenseCodeQualifier, 42, 1, "BYTE"),
        MEMBER(bSenseByte0, 43, 1, "BYTE"),
        MEMBER(dwSenseDataInfo, 44, 4, "DWORD"),
    });
}

// Element type of both drive error logs, so its 20 bytes are their stride. Eight single bytes come
// first, then the members with a byte order at 8, 12 and 16, and two reserved bytes that round the
// entry up to 20. The converter test relies on these numbers when it looks at bytes 8 and 16 of
// the last entry.
PinnedLayout physicalDriveErrorLogEntry()
{
    using Pinned = PHYSICAL_DRIVE_ERROR_LOG_ENTRY;
    return pinned<Pinned>("PHYSICAL_DRIVE_ERROR_LOG_ENTRY", 20, {
        MEMBER(bErrorType, 0, 1, "BYTE"),
        MEMBER(bSCSIOperationCode, 1, 1, "BYTE"),
        MEMBER(bSCSIStatus, 2, 1, "BYTE"),
        MEMBER(bCAMStatus, 3, 1, "BYTE"),
        MEMBER(bSenseKey, 4, 1, "BYTE"),
        MEMBER(bQualifier, 5, 1, "BYTE"),
        MEMBER(bSenseCode, 6, 1, "BYTE"),
        MEMBER(bBlockValid, 7, 1, "BYTE"),
        MEMBER(dwBlock, 8, 4, "DWORD"),
        MEMBER(dwReferenceTime, 12, 4, "DWORD"),
        MEMBER(wAdditionalInformation, 16, 2, "WORD"),
        MEMBER(reserved, 18, 2, "RESERVED []"),
    });
}

// The header has eight bytes and the entry array 400, which is 20 entries of 20 bytes, so
// dwReferenceTime comes at 408. wEntryCount starts at the odd offset 1, and without packing it
// would move to 2. Then bNextEntryOffset would go to 4 and dwErrorsLogged to 8.
PinnedLayout parallelScsiPhysicalDriveErrorLog()
{
    using Pinned = PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG;
    return pinned<Pinned>("PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", 512, {
        MEMBER(bEntrySize, 0, 1, "BYTE"),
        MEMBER(wEntryCount, 1, 2, "WORD"),
        MEMBER(bNextEntryOffset, 3, 1, "BYTE"),
        MEMBER(dwErrorsLogged, 4, 4, "DWORD"),
        MEMBER(PhysicalDriveErrorLogEntries, 8, 400, "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []"),
        MEMBER(dwReferenceTime, 408, 4, "DWORD"),
        MEMBER(reserved, 412, 100, "RESERVED []"),
    });
}

// Same header as the parallel log but 64 entries, 1280 bytes, which moves dwReferenceTime to 1288.
// The fields end at 1292, and that is the payload length the converter test passes in. The last
// entry starts at 8 + 63 * 20 = 1268. The 244 reserved bytes behind the time bring the structure
// to 1536.
PinnedLayout serialScsiPhysicalDriveErrorLog()
{
    using Pinned = SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG;
    return pinned<Pinned>("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", 1536, {
        MEMBER(bEntrySize, 0, 1, "BYTE"),
        MEMBER(wEntryCount, 1, 2, "WORD"),
        MEMBER(bNextEntryOffset, 3, 1, "BYTE"),
        MEMBER(dwErrorsLogged, 4, 4, "DWORD"),
        MEMBER(PhysicalDriveErrorLogEntries, 8, 1280, "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []"),
        MEMBER(dwReferenceTime, 1288, 4, "DWORD"),
        MEMBER(reserved, 1292, 244, "RESERVED []"),
    });
}

// Two nested records have odd surroundings: BOX_INQUIRY_DATA takes 0 to 35, and the 21-byte
// ALARM_STRUCTURE starts at 107 and ends exactly at 128. dwInstalledDriveMap at 37 and the word
// arrays at 41, 341 and 373 are unaligned. wHotPlugCount has 32 words, while wBigHotPlugCount at
// 486 has 256 and so takes 512 bytes. The port and box members follow the pattern of
// PHYSICAL_DRIVE_STATUS from 426 on, port n at 426 + 2 * (n - 1) and box n at 441 + n.
PinnedLayout senseBusParameters()
{
    using Pinned = SENSE_BUS_PARAMETERS;
    return pinned<Pinned>("SENSE_BUS_PARAMETERS", 1024, {
        MEMBER(boxInquiryData, 0, 36, "BOX_INQUIRY_DATA"),
        MEMBER(bInquiryValid, 36, 1, "BYTE"),
        MEMBER(dwInstalledDriveMap, 37, 4, "DWORD"),
        MEMBER(wHotPlugCount, 41, 64, "WORD []"),
        MEMBER(bPhysicalBox, 105, 1, "BYTE"),
        MEMBER(reserved3, 106, 1, "RESERVED"),
        MEMBER(alarmData, 107, 21, "ALARM_STRUCTURE"),
        MEMBER(wConnectionFlags, 128, 2, "WORD"),
        MEMBER(bSCSIDeviceRevision, 130, 1, "BYTE"),
        MEMBER(bFanStatus, 131, 1, "BYTE"),
        MEMBER(bMoreInquiryData, 132, 64, "BYTE []"),
        MEMBER(dwSCSIDeviceType, 196, 4, "DWORD"),
        MEMBER(dwBusMap, 200, 4, "DWORD"),
        MEMBER(dwInterruptCount, 204, 4, "DWORD"),
        MEMBER(dwUltraBusFaults, 208, 4, "DWORD"),
        MEMBER(bSCSIInitiatorID, 212, 1, "BYTE"),
        MEMBER(bSCSITargetID, 213, 1, "BYTE"),
        MEMBER(sPhysicalPort, 214, 2, "char []"),
        MEMBER(pbBigInstalledDriveMap, 216, 16, "BYTE []"),
        MEMBER(pbBigBusMap, 232, 16, "BYTE []"),
        MEMBER(pbBigBoxMap, 248, 16, "BYTE []"),
        MEMBER(bInstalledBoxMap, 264, 1, "BYTE"),
        MEMBER(bMoreConnectionFlags, 265, 1, "BYTE"),
        MEMBER(bBayCount, 266, 1, "BYTE"),
        MEMBER(bExpanderCount, 267, 1, "BYTE"),
        MEMBER(sChassisSerialNumber, 268, 40, "char []"),
        MEMBER(dwFastBusFaults, 308, 4, "DWORD"),
        MEMBER(dwUltra2BusFaults, 312, 4, "DWORD"),
        MEMBER(dwUltra3BusFaults, 316, 4, "DWORD"),
        MEMBER(dwUltra320BusFaults, 320, 4, "DWORD"),
        MEMBER(bSEPCount, 324, 1, "BYTE"),
        MEMBER(bSEPDeviceTypes, 325, 16, "BYTE []"),
        MEMBER(wSEPDeviceNumbers, 341, 32, "WORD []"),
        MEMBER(wExpanderDeviceNumbers, 373, 32, "WORD []"),
        MEMBER(wOffsetToExtendedInstalledDriveMap, 405, 2, "WORD"),
        MEMBER(wOffsetToExtendedBusMap, 407, 2, "WORD"),
        MEMBER(wOffsetToExtendedBoxMap, 409, 2, "WORD"),
        MEMBER(reserved2, 411, 1, "RESERVED"),
        MEMBER(dwTotalStructureLength, 412, 4, "DWORD"),
        MEMBER(wOffsetToElementTypeModules, 416, 2, "WORD"),
        MEMBER(wMaximumPhysicalDevicesSupported, 418, 2, "WORD"),
        MEMBER(bIOModulePresentMap, 420, 1, "BYTE"),
        MEMBER(bActiveIOModuleNumber, 421, 1, "BYTE"),
        MEMBER(bIOModuleFailureMap, 422, 1, "BYTE"),
        MEMBER(bRedundantPathPresentMap, 423, 1, "BYTE"),
        MEMBER(bRedundantPathFailureMap, 424, 1, "BYTE"),
        MEMBER(bActivePathNumber, 425, 1, "BYTE"),
        MEMBER(sMultiPathPort1, 426, 2, "char []"),
        MEMBER(sMultiPathPort2, 428, 2, "char []"),
        MEMBER(sMultiPathPort3, 430, 2, "char []"),
        MEMBER(sMultiPathPort4, 432, 2, "char []"),
        MEMBER(sMultiPathPort5, 434, 2, "char []"),
        MEMBER(sMultiPathPort6, 436, 2, "char []"),
        MEMBER(sMultiPathPort7, 438, 2, "char []"),
        MEMBER(sMultiPathPort8, 440, 2, "char []"),
        MEMBER(bMultiPathBox1, 442, 1, "BYTE"),
        MEMBER(bMultiPathBox2, 443, 1, "BYTE"),
        MEMBER(bMultiPathBox3, 444, 1, "BYTE"),
        MEMBER(bMultiPathBox4, 445, 1, "BYTE"),
        MEMBER(bMultiPathBox5, 446, 1, "BYTE"),
        MEMBER(bMultiPathBox6, 447, 1, "BYTE"),
        MEMBER(bMultiPathBox7, 448, 1, "BYTE"),
        MEMBER(bMultiPathBox8, 449, 1, "BYTE"),
        MEMBER(pbZonedInEnclosureBayMap, 450, 32, "BYTE []"),
        MEMBER(dwFixedStructureLength, 482, 4, "DWORD"),
        MEMBER(wBigHotPlugCount, 486, 512, "WORD []"),
        MEMBER(reserved1, 998, 26, "RESERVED []"),
    });
}

// Made up of single bytes and byte arrays, so it has no alignment of its own and can be embedded
// at any offset. It appears at 0 in SENSE_BUS_PARAMETERS and at 44 in EXTERNAL_BOX_PARAMETERS. Its
// 36 bytes decide where the next member begins in both, 36 and 80.
PinnedLayout boxInquiryData()
{
    using Pinned = BOX_INQUIRY_DATA;
    return pinned<Pinned>("BOX_INQUIRY_DATA", 36, {
        MEMBER(bPeripheralType, 0, 1, "BYTE"),
        MEMBER(bRMB, 1, 1, "BYTE"),
        MEMBER(bVersions, 2, 1, "BYTE"),
        MEMBER(bMisc, 3, 1, "BYTE"),
        MEMBER(bAdditionalLength, 4, 1, "BYTE"),
        MEMBER(reserved, 5, 2, "RESERVED []"),
        MEMBER(bSupportBits, 7, 1, "BYTE"),
        MEMBER(sVendorID, 8, 8, "char []"),
        MEMBER(sProductID, 16, 16, "char []"),
        MEMBER(sProductRevision, 32, 4, "char []"),
    });
}

// Three status bytes leave the word at 3 and the eight-word array at 5, both odd. The size is odd
// too: an unpacked struct would start the words at 4 and 6 and have 22 bytes, which would push the
// members after it in SENSE_BUS_PARAMETERS by at least one.
PinnedLayout alarmStructure()
{
    using Pinned = ALARM_STRUCTURE;
    return pinned<Pinned>("ALARM_STRUCTURE", 21, {
        MEMBER(bAlarmStatus, 0, 1, "BYTE"),
        MEMBER(bTempStatus, 1, 1, "BYTE"),
        MEMBER(bValidAlarmBits, 2, 1, "BYTE"),
        MEMBER(wAlarmCount, 3, 2, "WORD"),
        MEMBER(wSpecificAlarmCounts, 5, 16, "WORD []"),
    });
}

// Three eight-byte arrays are followed by three single bytes, and reserved2 at 27 fills the gap
// before the eight sensor words at 28. It is one byte and described without brackets, unlike the
// tail. The embedded inquiry record occupies 44 to 79.
PinnedLayout externalBoxParameters()
{
    using Pinned = EXTERNAL_BOX_PARAMETERS;
    return pinned<Pinned>("EXTERNAL_BOX_PARAMETERS", 512, {
        MEMBER(bFanStatus, 0, 8, "BYTE []"),
        MEMBER(bPowerSupplyStatus, 8, 8, "BYTE []"),
        MEMBER(bVoltageRegulatorModuleStatus, 16, 8, "BYTE []"),
        MEMBER(bTemperatureTripPoint, 24, 1, "BYTE"),
        MEMBER(bTemperatureAlarmPoint, 25, 1, "BYTE"),
        MEMBER(bTemperatureHysteresis, 26, 1, "BYTE"),
        MEMBER(reserved2, 27, 1, "RESERVED"),
        MEMBER(wTemperatureSensorStatus, 28, 16, "WORD []"),
        MEMBER(boxInquiryData, 44, 36, "BOX_INQUIRY_DATA"),
        MEMBER(reserved1, 80, 432, "RESERVED []"),
    });
}

// Monitoring, surface analysis and performance samples.
PinnedLayout senseMnpStatistics()
{
    using Pinned = SENSE_MNP_STATISTICS;
    // Widths are mixed here, so offsets cannot be counted in equal steps. The five words from 132
    // to 141 take ten bytes and leave dwReallocationSectors at 142, not on a four-byte boundary.
    // The eight words from 150 to 165 leave the next five double words at 166, 170, 174, 178 and
    // 182 in the same state. The first three members are char [] in spite of their b prefix, while
    // bBackgroundFirmwareRevision is BYTE [].
    return pinned<Pinned>("SENSE_MNP_STATISTICS", 512, {
        MEMBER(bSerialNumber, 0, 20, "char []"),
        MEMBER(bFirmwareRevision, 20, 8, "char []"),
        MEMBER(bProductRevision, 28, 40, "char []"),
        MEMBER(dwReferenceTime, 68, 4, "DWORD"),
        MEMBER(qwSectorsRead, 72, 8, "QWORD"),
        MEMBER(dwReadErrorsHard, 80, 4, "DWORD"),
        MEMBER(dwReadErrorsRetryRecovered, 84, 4, "DWORD"),
        MEMBER(qwReadErrorsECCCorrected, 88, 8, "QWORD"),
        MEMBER(qwSectorsWritten, 96, 8, "QWORD"),
        MEMBER(dwWriteErrorsHard, 104, 4, "DWORD"),
        MEMBER(dwWriteErrorsRetryRecovered, 108, 4, "DWORD"),
        MEMBER(qwSeekCount, 112, 8, "QWORD"),
        MEMBER(qwSeekErrors, 120, 8, "QWORD"),
        MEMBER(dwSpinCycles, 128, 4, "DWORD"),
        MEMBER(wSpinUpTime, 132, 2, "WORD"),
        MEMBER(wPerformanceTest1, 134, 2, "WORD"),
        MEMBER(wPerformanceTest2, 136, 2, "WORD"),
        MEMBER(wPerformanceTest3, 138, 2, "WORD"),
        MEMBER(wPerformanceTest4, 140, 2, "WORD"),
        MEMBER(dwReallocationSectors, 142, 4, "DWORD"),
        MEMBER(dwReallocatedSectors, 146, 4, "DWORD"),
        MEMBER(wDRQTimeOuts, 150, 2, "WORD"),
        MEMBER(wOtherTimeOuts, 152, 2, "WORD"),
        MEMBER(wDriveRebuildCount, 154, 2, "WORD"),
        MEMBER(wSpinRetries, 156, 2, "WORD"),
        MEMBER(wRecoversFailedRead, 158, 2, "WORD"),
        MEMBER(wRecoversFailedWrite, 160, 2, "WORD"),
        MEMBER(wFormatErrors, 162, 2, "WORD"),
        MEMBER(wSelfTestFailures, 164, 2, "WORD"),
        MEMBER(dwNotReadyFailures, 166, 4, "DWORD"),
        MEMBER(dwRemapAbortFailures, 170, 4, "DWORD"),
        MEMBER(dwIRQDeglitchCount, 174, 4, "DWORD"),
        MEMBER(dwBusFaults, 178, 4, "DWORD"),
        MEMBER(dwHotPlugCount, 182, 4, "DWORD"),
        MEMBER(wTrackRewriteErrors, 186, 2, "WORD"),
        MEMBER(wWriteErrorsAfterRemap, 188, 2, "WORD"),
        MEMBER(bBackgroundFirmwareRevision, 190, 8, "BYTE []"),
        MEMBER(wMediaFailures, 198, 2, "WORD"),
        MEMBER(wHardwareErrors, 200, 2, "WORD"),
        MEMBER(wAbortedCommandFailures, 202, 2, "WORD"),
        MEMBER(wSpinUpFailures, 204, 2, "WORD"),
        MEMBER(wBadTargetCount, 206, 2, "WORD"),
        MEMBER(dwPredictiveFailureErrors, 208, 4, "DWORD"),
        MEMBER(reserved, 212, 300, "RESERVED []"),
    });
}

// Shares many member names with the statistics structure but not its offsets, since the leading
// flags word moves the first double words to 2, 6 and 10. dwReadErrorsHard, for example, is at 6
// here and at 80 there. The name comparison is case-sensitive, and this structure has wDRQTimeouts
// where the statistics have wDRQTimeOuts, so rows cannot be copied between the two without
// checking.
PinnedLayout senseMnpThresholds()
{
    using Pinned = SENSE_MNP_THRESHOLDS;
    return pinned<Pinned>("SENSE_MNP_THRESHOLDS", 160, {
        MEMBER(wThresholdFlags, 0, 2, "WORD"),
        MEMBER(dwReferenceTime, 2, 4, "DWORD"),
        MEMBER(dwReadErrorsHard, 6, 4, "DWORD"),
        MEMBER(dwReadErrorsRetryRecovered, 10, 4, "DWORD"),
        MEMBER(qwReadErrorsECCCorrected, 14, 8, "QWORD"),
        MEMBER(dwWriteErrorsHard, 22, 4, "DWORD"),
        MEMBER(dwWriteErrorsRetryRecovered, 26, 4, "DWORD"),
        MEMBER(qwSeekErrors, 30, 8, "QWORD"),
        MEMBER(dwSpinCycles, 38, 4, "DWORD"),
        MEMBER(wSpinUpTime, 42, 2, "WORD"),
        MEMBER(wPerformanceTest1, 44, 2, "WORD"),
        MEMBER(wPerformanceTest2, 46, 2, "WORD"),
        MEMBER(wPerformanceTest3, 48, 2, "WORD"),
        MEMBER(wPerformanceTest4, 50, 2, "WORD"),
        MEMBER(dwReallocatedSectors, 52, 4, "DWORD"),
        MEMBER(wDRQTimeouts, 56, 2, "WORD"),
        MEMBER(wOtherTimeOuts, 58, 2, "WORD"),
        MEMBER(wDriveRebuildCount, 60, 2, "WORD"),
        MEMBER(wSpinRetries, 62, 2, "WORD"),
        MEMBER(wRecoversFailedRead, 64, 2, "WORD"),
        MEMBER(wRecoversFailedWrite, 66, 2, "WORD"),
        MEMBER(wFormatErrors, 68, 2, "WORD"),
        MEMBER(wSelfTestFailures, 70, 2, "WORD"),
        MEMBER(dwNotReadyFailures, 72, 4, "DWORD"),
        MEMBER(dwRemapAbortFailures, 76, 4, "DWORD"),
        MEMBER(dwIRQDeglitchCount, 80, 4, "DWORD"),
        MEMBER(dwBusFaults, 84, 4, "DWORD"),
        MEMBER(dwHotPlugCount, 88, 4, "DWORD"),
        MEMBER(wTrackRewriteErrors, 92, 2, "WORD"),
        MEMBER(wWriteErrorsAfterRemap, 94, 2, "WORD"),
        MEMBER(wMediaFailures, 96, 2, "WORD"),
        MEMBER(wHardwareErrors, 98, 2, "WORD"),
        MEMBER(wAbortedCommandFailures, 100, 2, "WORD"),
        MEMBER(wSpinUpFailures, 102, 2, "WORD"),
        MEMBER(wBadTargetCount, 104, 2, "WORD"),
        MEMBER(dwMaxPredictiveFailureErrors, 106, 4, "DWORD"),
        MEMBER(reserved, 110, 50, "RESERVED []"),
    });
}

// One flag byte array of 256 bytes comes first, followed by its extension offset at 256 and the
// device maximum at 258. The two lengths at 260 and 264 are aligned. The reserved block takes the
// rest from 268, 244 bytes.
PinnedLayout senseMnpViolations()
{
    using Pinned = SENSE_MNP_VIOLATIONS;
    return pinned<Pinned>("SENSE_MNP_VIOLATIONS", 512, {
        MEMBER(pbThresholdViolationFlags, 0, 256, "BYTE []"),
        MEMBER(wOffsetToExtendedThresholdViolationFlags, 256, 2, "WORD"),
        MEMBER(wMaximumPhysicalDevicesSupported, 258, 2, "WORD"),
        MEMBER(dwTotalStructureLength, 260, 4, "DWORD"),
        MEMBER(dwFixedStructureLength, 264, 4, "DWORD"),
        MEMBER(reserved, 268, 244, "RESERVED []"),
    });
}

// An unbroken run of words, so a member's offset is twice its position: wSeekCount is number 11,
// counted from zero, and lies at 22. The last one, number 42, is at 84, and 42 reserved bytes from
// 86 give 128. The fields correspond by name to wider counters in the statistics, yet here each is
// two bytes. Inserting one would move the offsets of those after it by two.
PinnedLayout mnpParameterControl()
{
    using Pinned = MNP_PARAMETER_CONTROL;
    return pinned<Pinned>("MNP_PARAMETER_CONTROL", 128, {
        MEMBER(wSerialNumber, 0, 2, "WORD"),
        MEMBER(wFirmwareRevision, 2, 2, "WORD"),
        MEMBER(wProductRevision, 4, 2, "WORD"),
        MEMBER(wReferenceTime, 6, 2, "WORD"),
        MEMBER(wSectorsRead, 8, 2, "WORD"),
        MEMBER(wReadErrorsHard, 10, 2, "WORD"),
        MEMBER(wReadErrorsRetryRecovered, 12, 2, "WORD"),
        MEMBER(wReadErrorsECCCorrected, 14, 2, "WORD"),
        MEMBER(wSectorsWritten, 16, 2, "WORD"),
        MEMBER(wWriteErrorsHard, 18, 2, "WORD"),
        MEMBER(wWriteErrorsRetryRecovered, 20, 2, "WORD"),
        MEMBER(wSeekCount, 22, 2, "WORD"),
        MEMBER(wSeekErrors, 24, 2, "WORD"),
        MEMBER(wSpinCycles, 26, 2, "WORD"),
        MEMBER(wSpinUpTime, 28, 2, "WORD"),
        MEMBER(wPerformanceTest1, 30, 2, "WORD"),
        MEMBER(wPerformanceTest2, 32, 2, "WORD"),
        MEMBER(wPerformanceTest3, 34, 2, "WORD"),
        MEMBER(wPerformanceTest4, 36, 2, "WORD"),
        MEMBER(wReallocationSects, 38, 2, "WORD"),
        MEMBER(wReallocatedSects, 40, 2, "WORD"),
        MEMBER(wDRQTimeouts, 42, 2, "WORD"),
        MEMBER(wOtherTimeouts, 44, 2, "WORD"),
        MEMBER(wDriveRebuildCount, 46, 2, "WORD"),
        MEMBER(wSpinRetries, 48, 2, "WORD"),
        MEMBER(wRecoversFailedRead, 50, 2, "WORD"),
        MEMBER(wRecoversFailedWrite, 52, 2, "WORD"),
        MEMBER(wFormatErrors, 54, 2, "WORD"),
        MEMBER(wSelfTestFailures, 56, 2, "WORD"),
        MEMBER(wNotReadyFailures, 58, 2, "WORD"),
        MEMBER(wRemapAbortFailures, 60, 2, "WORD"),
        MEMBER(wIRQDeglitchCount, 62, 2, "WORD"),
        MEMBER(wBusFaults, 64, 2, "WORD"),
        MEMBER(wHotPlugCount, 66, 2, "WORD"),
        MEMBER(wTrackRewriteErrors, 68, 2, "WORD"),
        MEMBER(wWriteErrorsAfterRemap, 70, 2, "WORD"),
        MEMBER(wBackgroundFirmwareRevision, 72, 2, "WORD"),
        MEMBER(wMediaFailures, 74, 2, "WORD"),
        MEMBER(wHardwareErrors, 76, 2, "WORD"),
        MEMBER(wAbortedCommandFailures, 78, 2, "WORD"),
        MEMBER(wSpinUpFailures, 80, 2, "WORD"),
        MEMBER(wBadTargetCount, 82, 2, "WORD"),
        MEMBER(wPredictiveFailureErrors, 84, 2, "WORD"),
        MEMBER(reserved, 86, 42, "RESERVED []"),
    });
}

// Three words at 0, 2 and 4, with 506 reserved bytes behind them. The current delay is the third
// word here, while MNP_DELAY has its delay in the first, so the two blocks are not interchangeable
// although both are 512 bytes.
PinnedLayout mnpStatus()
{
    using Pinned = MNP_STATUS;
    return pinned<Pinned>("MNP_STATUS", 512, {
        MEMBER(wCurrentDrive, 0, 2, "WORD"),
        MEMBER(wTimerRemaining, 2, 2, "WORD"),
        MEMBER(wMNPDelay, 4, 2, "WORD"),
        MEMBER(reserved, 6, 506, "RESERVED []"),
    });
}

// Has the same rows as SURFACE_DELAY: one word named wDelay and 510 reserved bytes. They remain
// separate cases because each pins its own struct and its own described table, and the case name
// shows which of them failed.
PinnedLayout mnpDelay()
{
    using Pinned = MNP_DELAY;
    return pinned<Pinned>("MNP_DELAY", 512, {
        MEMBER(wDelay, 0, 2, "WORD"),
        MEMBER(reserved, 2, 510, "RESERVED []"),
    });
}

// Two seven-byte arrays and the single byte at 23 carry the layout from 9 to 24, where a group of
// year word, month byte, day byte and tick double word begins. The group recurs at 36 and 44, so
// the ticks are at 28, 40 and 48. These offsets are natural boundaries and depend on the odd-sized
// arrays keeping their length. The total is just 64 bytes.
PinnedLayout surfaceAnalysisSettings()
{
    using Pinned = SURFACE_ANALYSIS_SETTINGS;
    return pinned<Pinned>("SURFACE_ANALYSIS_SETTINGS", 64, {
        MEMBER(dwOptions, 0, 4, "DWORD"),
        MEMBER(wSurfaceAnalysisPriority, 4, 2, "WORD"),
        MEMBER(wConcurrentIdleDelay, 6, 2, "WORD"),
        MEMBER(bNextScanFrequency, 8, 1, "BYTE"),
        MEMBER(bExpectedIdleTimeStart, 9, 7, "BYTE []"),
        MEMBER(bExpectedIdleTimeDuration, 16, 7, "BYTE []"),
        MEMBER(bCurrentRunState, 23, 1, "BYTE"),
        MEMBER(wCurrentRunStartYear, 24, 2, "WORD"),
        MEMBER(bCurrentRunStartMonth, 26, 1, "BYTE"),
        MEMBER(bCurrentRunStartDay, 27, 1, "BYTE"),
        MEMBER(dwCurrentRunStartTicks, 28, 4, "DWORD"),
        MEMBER(bCurrentRunPercentComplete, 32, 1, "BYTE"),
        MEMBER(bLastRunState, 33, 1, "BYTE"),
        MEMBER(wLastRunStatus, 34, 2, "WORD"),
        MEMBER(wLastRunStartYear, 36, 2, "WORD"),
        MEMBER(bLastRunStartMonth, 38, 1, "BYTE"),
        MEMBER(bLastRunStartDay, 39, 1, "BYTE"),
        MEMBER(dwLastRunStartTicks, 40, 4, "DWORD"),
        MEMBER(wLastRunEndYear, 44, 2, "WORD"),
        MEMBER(bLastRunEndMonth, 46, 1, "BYTE"),
        MEMBER(bLastRunEndDay, 47, 1, "BYTE"),
        MEMBER(dwLastRunEndTicks, 48, 4, "DWORD"),
        MEMBER(bLastRunPercentComplete, 52, 1, "BYTE"),
        MEMBER(reserved, 53, 11, "RESERVED []"),
    });
}

// The single word and 32-byte array at the front leave the DWORD members two bytes past a multiple
// of four, from pdwCurrentBlock at 102 to the last offset field at 1450. An unpacked struct would
// therefore shift at the first of them. The "Big" arrays are four times as long as their
// counterparts: the current blocks grow from 128 to 512 bytes, the status from 8 to 32 and the
// inconsistent blocks from 32 to 128. reserved2 at 1393 is a single byte that keeps the offset
// fields on even addresses.
PinnedLayout surfaceStatus()
{
    using Pinned = SURFACE_STATUS;
    return pinned<Pinned>("SURFACE_STATUS", 1536, {
        MEMBER(wCurrentDrive, 0, 2, "WORD"),
        MEMBER(pbCurrentHead, 2, 32, "BYTE []"),
        MEMBER(pwCurrentCylinder, 34, 64, "WORD []"),
        MEMBER(wTimerRemaining, 98, 2, "WORD"),
        MEMBER(wSurfaceDelay, 100, 2, "WORD"),
        MEMBER(pdwCurrentBlock, 102, 128, "DWORD []"),
        MEMBER(pbSurfaceAnalysisStatus, 230, 8, "BYTE []"),
        MEMBER(pdwInconsistentBlock, 238, 32, "DWORD []"),
        MEMBER(pdwSurfaceAnalysisPassTime, 270, 128, "DWORD []"),
        MEMBER(pdwSurfaceAnalysisPassCount, 398, 128, "DWORD []"),
        MEMBER(pwControllerResets, 526, 64, "WORD []"),
        MEMBER(pdwBlocksReassigned, 590, 128, "DWORD []"),
        MEMBER(pdwBigCurrentBlock, 718, 512, "DWORD []"),
        MEMBER(pbBigSurfaceAnalysisStatus, 1230, 32, "BYTE []"),
        MEMBER(pdwBigInconsistentBlock, 1262, 128, "DWORD []"),
        MEMBER(wCurrentVolume, 1390, 2, "WORD"),
        MEMBER(bInitializationPercentageComplete, 1392, 1, "BYTE"),
        MEMBER(reserved2, 1393, 1, "RESERVED"),
        MEMBER(dwOffsetToExtendedSurfaceAnalysisStatus, 1394, 4, "DWORD"),
        MEMBER(dwOffsetToExtendedSurfaceAnalysisPassTime, 1398, 4, "DWORD"),
        MEMBER(dwOffsetToExtendedSurfaceAnalysisPassCount, 1402, 4, "DWORD"),
        MEMBER(dwOffsetToExtendedControllerResets, 1406, 4, "DWORD"),
        MEMBER(dwOffsetToExtendedBlocksReassigned, 1410, 4, "DWORD"),
        MEMBER(dwOffsetToExtendedInconsistentBlock, 1414, 4, "DWORD"),
        MEMBER(dwOffsetToExtendedCurrentBlock, 1418, 4, "DWORD"),
        MEMBER(dwTotalStructureLength, 1422, 4, "DWORD"),
        MEMBER(wMaximumLogicalDevicesSupported, 1426, 2, "WORD"),
        MEMBER(wMaximumPhysicalDevicesSupported, 1428, 2, "WORD"),
        MEMBER(dwFixedStructureLength, 1430, 4, "DWORD"),
        MEMBER(dwOffsetToVolumeParityInconsistenciesRepaired, 1434, 4, "DWORD"),
        MEMBER(dwOffsetToDriveParityInconsistenciesRepaired, 1438, 4, "DWORD"),
        MEMBER(dwOffsetToManualSurfaceControl, 1442, 4, "DWORD"),
        MEMBER(dwOffsetToControllerSurfaceAnalysis, 1446, 4, "DWORD"),
        MEMBER(dwOffsetToVolumeSurfaceAnalysis, 1450, 4, "DWORD"),
        MEMBER(reserved1, 1454, 82, "RESERVED []"),
    });
}

// The delay word is at 0, whereas SURFACE_STATUS reports its wSurfaceDelay at 100. The remaining
// 510 bytes are reserved and make up the 512-byte block.
PinnedLayout surfaceDelay()
{
    using Pinned = SURFACE_DELAY;
    return pinned<Pinned>("SURFACE_DELAY", 512, {
        MEMBER(wDelay, 0, 2, "WORD"),
        MEMBER(reserved, 2, 510, "RESERVED []"),
    });
}

// Two double words come before the 256-byte flag array, so the array starts at 8 and the offset
// and maximum words follow at 264 and 266. The lengths at 268 and 272 are aligned, and the
// reserved block begins at 276.
PinnedLayout maintenanceOperation()
{
    using Pinned = MAINTENANCE_OPERATION;
    return pinned<Pinned>("MAINTENANCE_OPERATION", 512, {
        MEMBER(dwDuration, 0, 4, "DWORD"),
        MEMBER(dwElapsed, 4, 4, "DWORD"),
        MEMBER(pbMaintenanceFlags, 8, 256, "BYTE []"),
        MEMBER(wOffsetToExtendedMaintenanceFlags, 264, 2, "WORD"),
        MEMBER(wMaximumPhysicalDevicesSupported, 266, 2, "WORD"),
        MEMBER(dwTotalStructureLength, 268, 4, "DWORD"),
        MEMBER(dwFixedStructureLength, 272, 4, "DWORD"),
        MEMBER(reserved, 276, 236, "RESERVED []"),
    });
}

// The converter tests write into this header by number: the version at 4 and the two data offsets
// at 80 and 84. They also use its total of 5464 as the sample length. 88, where their records
// start when no header offsets apply, is the offset of dwFixedFieldsLength here, so the fields
// from 88 to 103 share their place with the first record in such samples. The 5360 bytes from 104
// are described as reserved although they are where the volume and physical records lie.
PinnedLayout pmsRecord()
{
    using Pinned = PMS_RECORD;
    return pinned<Pinned>("PMS_RECORD", 5464, {
        MEMBER(dwSampleInterval, 0, 4, "DWORD"),
        MEMBER(dwStructureVersion, 4, 4, "DWORD"),
        MEMBER(dwVolumeMask, 8, 4, "DWORD"),
        MEMBER(dwPercentBusy, 12, 4, "DWORD"),
        MEMBER(dwCommandListCount, 16, 4, "DWORD"),
        MEMBER(dwAvgCommandListLatency, 20, 4, "DWORD"),
        MEMBER(dwPercentActive, 24, 4, "DWORD"),
        MEMBER(dwLogicalRequestCount, 28, 4, "DWORD"),
        MEMBER(dwMaxOutstandingCmdLists, 32, 4, "DWORD"),
        MEMBER(dwAvgFreePhysicalRequests, 36, 4, "DWORD"),
        MEMBER(dwAvgFreeLogicalRequests, 40, 4, "DWORD"),
        MEMBER(dwAvgFreeTotalXbufSectors, 44, 4, "DWORD"),
        MEMBER(dwAvgFreeLargestXbufSectors, 48, 4, "DWORD"),
        MEMBER(dwAvgFreeProcessorRAM, 52, 4, "DWORD"),
        MEMBER(dwAvgLockedStripes, 56, 4, "DWORD"),
        MEMBER(dwAvgLockedStripesWaiting, 60, 4, "DWORD"),
        MEMBER(dwMaxDMAXferQueueDepth, 64, 4, "DWORD"),
        MEMBER(dwPercentTimeWaitingForDMA, 68, 4, "DWORD"),
        MEMBER(dwTotalStructureLength, 72, 4, "DWORD"),
        MEMBER(wMaxLogicalDrivesSupported, 76, 2, "WORD"),
        MEMBER(wMaxPhysicalDrivesSupported, 78, 2, "WORD"),
        MEMBER(dwOffsetToVolumeData, 80, 4, "DWORD"),
        MEMBER(dwOffsetToPhysicalData, 84, 4, "DWORD"),
        MEMBER(dwFixedFieldsLength, 88, 4, "DWORD"),
        MEMBER(dwAvgWriteCacheSectorsAvailable, 92, 4, "DWORD"),
        MEMBER(dwAvgDirtyCacheLines, 96, 4, "DWORD"),
        MEMBER(wSizeOfStructureVolumeData, 100, 2, "WORD"),
        MEMBER(wSizeOfStructurePhysicalData, 102, 2, "WORD"),
        MEMBER(reserved1, 104, 5360, "RESERVED []"),
    });
}

// The full record is 320 bytes, the larger volume stride the converter tests expect. The smaller
// stride of 64 ends behind dwMaxWriteRequestLatency, and a valid length of 32 ends behind
// dwSectorsWritten, so those boundaries follow from the order of the first 16 members. The arrays
// at the end hold 12 counters by size, 48 bytes, and 16 by zone, 64 bytes, and the eight reserved
// bytes at 88 put the first of them at 96.
PinnedLayout pmsVolumeData()
{
    using Pinned = PMS_VOLUME_DATA;
    return pinned<Pinned>("PMS_VOLUME_DATA", 320, {
        MEMBER(dwLogicalWrites, 0, 4, "DWORD"),
        MEMBER(dwLogicalReads, 4, 4, "DWORD"),
        MEMBER(dwAvgQueueDepth, 8, 4, "DWORD"),
        MEMBER(dwCacheHits, 12, 4, "DWORD"),
        MEMBER(dwCacheMisses, 16, 4, "DWORD"),
        MEMBER(dwReadAheadSectorCount, 20, 4, "DWORD"),
        MEMBER(dwSectorsRead, 24, 4, "DWORD"),
        MEMBER(dwSectorsWritten, 28, 4, "DWORD"),
        MEMBER(dwUnalignedReads, 32, 4, "DWORD"),
        MEMBER(dwUnalignedWrites, 36, 4, "DWORD"),
        MEMBER(dwNonSeqReads, 40, 4, "DWORD"),
        MEMBER(dwNonSeqWrites, 44, 4, "DWORD"),
        MEMBER(dwAvgReadLatency, 48, 4, "DWORD"),
        MEMBER(dwAvgWriteLatency, 52, 4, "DWORD"),
        MEMBER(dwMaxReadRequestLatency, 56, 4, "DWORD"),
        MEMBER(dwMaxWriteRequestLatency, 60, 4, "DWORD"),
        MEMBER(dwPostedWrites, 64, 4, "DWORD"),
        MEMBER(dwFlushWriteRequests, 68, 4, "DWORD"),
        MEMBER(dwSectorsFlushed, 72, 4, "DWORD"),
        MEMBER(dwVolumeFlags, 76, 4, "DWORD"),
        MEMBER(dwFlushReadRequests, 80, 4, "DWORD"),
        MEMBER(dwCoalescedRequests, 84, 4, "DWORD"),
        MEMBER(reserved1, 88, 8, "RESERVED []"),
        MEMBER(dwReadRequestCountsBySize, 96, 48, "DWORD []"),
        MEMBER(dwWriteRequestCountsBySize, 144, 48, "DWORD []"),
        MEMBER(dwReadRequestCountsByLBAZone, 192, 64, "DWORD []"),
        MEMBER(dwWriteRequestCountsByLBAZone, 256, 64, "DWORD []"),
    });
}

// Seven double words fill the first 28 bytes, which is the valid length the converter test expects
// for a version 110 sample. The 24 reserved bytes complete the stride of 52. A counter added into
// the reserved part leaves the stride alone but raises the number of valid bytes.
PinnedLayout pmsPhysicalData()
{
    using Pinned = PMS_PHYSICAL_DATA;
    return pinned<Pinned>("PMS_PHYSICAL_DATA", 52, {
        MEMBER(dwReadRequests, 0, 4, "DWORD"),
        MEMBER(dwWriteRequests, 4, 4, "DWORD"),
        MEMBER(dwMaxQueueDepth, 8, 4, "DWORD"),
        MEMBER(dwAvgRequestLatency, 12, 4, "DWORD"),
        MEMBER(dwMaxRequestLatency, 16, 4, "DWORD"),
        MEMBER(dwMaxWaitTimeBetweenCompletions, 20, 4, "DWORD"),
        MEMBER(dwPhysicalFlags, 24, 4, "DWORD"),
        MEMBER(reserved1, 28, 24, "RESERVED []"),
    });
}

// Plain buffers, deferred firmware update, inquiry pages and controller NVRAM.
PinnedLayout noPayload()
{
    using Pinned = NO_PAYLOAD;
    // The single member covers the complete block and is really named EMPTY, since the macro turns
    // the identifier into the name to compare. It has 512 bytes of storage all the same, so the
    // payload does not have a size of zero.
    return pinned<Pinned>("NO_PAYLOAD", 512, {
        MEMBER(EMPTY, 0, 512, "BYTE []"),
    });
}

// Identical in rows to NO_PAYLOAD, but measured on a different struct. Keeping both means that a
// change to one of the two types is reported under its own name.
PinnedLayout dummyPayload()
{
    using Pinned = DUMMY_PAYLOAD;
    return pinned<Pinned>("DUMMY_PAYLOAD", 512, {
        MEMBER(EMPTY, 0, 512, "BYTE []"),
    });
}

// Differs from the byte buffers of the same 512 bytes in its element type. Offset and size would
// agree for char and BYTE, so it is the type text in the order test that keeps them apart.
PinnedLayout charPayload()
{
    using Pinned = CHAR_PAYLOAD;
    return pinned<Pinned>("CHAR_PAYLOAD", 512, {
        MEMBER(sDatax, 0, 512, "char []"),
    });
}

// Command and response share one buffer: 256 bytes for the command, then 4096 for the response,
// 4352 together. The response's offset equals the command's size, so enlarging the first area
// moves the second.
PinnedLayout clpPassThroughBuffer()
{
    using Pinned = CLP_PASS_THROUGH_BUFFER;
    return pinned<Pinned>("CLP_PASS_THROUGH_BUFFER", 4352, {
        MEMBER(bCommand, 0, 256, "BYTE []"),
        MEMBER(bResponse, 256, 4096, "BYTE []"),
    });
}

// One 512-byte array called ARRAY, a member name that other buffers here use as well with
// different lengths. The size in the row is therefore the part to check when rows are copied.
PinnedLayout readWriteBuffer()
{
    using Pinned = READ_WRITE_BUFFER;
    return pinned<Pinned>("READ_WRITE_BUFFER", 512, {
        MEMBER(ARRAY, 0, 512, "BYTE []"),
    });
}

// Four bytes, one double word, without the padding to a 512-byte block that many payloads here
// have. A caller that sizes its buffer from this struct gets just those four bytes.
PinnedLayout lockManagementBuffer()
{
    using Pinned = LOCK_MANAGEMENT_BUFFER;
    return pinned<Pinned>("LOCK_MANAGEMENT_BUFFER", 4, {
        MEMBER(dwLock, 0, 4, "DWORD"),
    });
}

// A plain 16 KiB buffer, 16384 bytes. Total size and member size are the same number, and both
// have to be edited when the buffer changes, as each is checked by a different test.
PinnedLayout collectBufferPayload()
{
    using Pinned = COLLECT_BUFFER_PAYLOAD;
    return pinned<Pinned>("COLLECT_BUFFER_PAYLOAD", 16384, {
        MEMBER(ARRAY, 0, 16384, "BYTE []"),
    });
}

// Covers 256 bytes, less than any of the NVRAM layouts further down, which take 1024 or 8192. One
// payload of this type therefore cannot hold a whole one of those.
PinnedLayout nvramPassThroughPayload()
{
    using Pinned = NVRAM_PASS_THROUGH_PAYLOAD;
    return pinned<Pinned>("NVRAM_PASS_THROUGH_PAYLOAD", 256, {
        MEMBER(ARRAY, 0, 256, "BYTE []"),
    });
}

// 49152 bytes, which is 48 KiB and the largest total pinned here. PinnedLayout stores only the
// numbers, so no buffer of that size is created by these tests.
PinnedLayout flashFbwcPayload()
{
    using Pinned = FLASH_FBWC_PAYLOAD;
    return pinned<Pinned>("FLASH_FBWC_PAYLOAD", 49152, {
        MEMBER(ARRAY, 0, 49152, "BYTE []"),
    });
}

// Eight double words and one four-character version fill the first 36 bytes, and eight single
// bytes complete 44. reserved at 39 is one byte and described without brackets. It separates the
// three address bytes from the four status bytes and keeps the latter at 40. The record is the
// first half of SENSE_DEFERRED_UPDATE_STATUS, so its length sets where the second half starts.
PinnedLayout ddffStatus()
{
    using Pinned = DDFF_STATUS;
    return pinned<Pinned>("DDFF_STATUS", 44, {
        MEMBER(dwFixedSize, 0, 4, "DWORD"),
        MEMBER(dwGlobalStatus, 4, 4, "DWORD"),
        MEMBER(dwStatus, 8, 4, "DWORD"),
        MEMBER(dwRequestDate, 12, 4, "DWORD"),
        MEMBER(dwRequestTime, 16, 4, "DWORD"),
        MEMBER(dwUpdateDate, 20, 4, "DWORD"),
        MEMBER(dwUpdateTime, 24, 4, "DWORD"),
        MEMBER(sOldRomVersion, 28, 4, "char []"),
        MEMBER(dwInstructionOffset, 32, 4, "DWORD"),
        MEMBER(bScsiTargetId, 36, 1, "BYTE"),
        MEMBER(bScsiBus, 37, 1, "BYTE"),
        MEMBER(bScsiLun, 38, 1, "BYTE"),
        MEMBER(reserved, 39, 1, "RESERVED"),
        MEMBER(bCamStatus, 40, 1, "BYTE"),
        MEMBER(bSenseKey, 41, 1, "BYTE"),
        MEMBER(bASC, 42, 1, "BYTE"),
        MEMBER(bASCQ, 43, 1, "BYTE"),
    });
}

// The text fields between 8 and 99 have lengths that are multiples of four, so the three
// instruction fields land on 100, 104 and 108 without padding. Changing a text length by another
// amount would make those depend on packing. There is no reserved space, and 112 is the sum of the
// members.
PinnedLayout ddffRequest()
{
    using Pinned = DDFF_REQUEST;
    return pinned<Pinned>("DDFF_REQUEST", 112, {
        MEMBER(dwFixedSize, 0, 4, "DWORD"),
        MEMBER(dwFlags, 4, 4, "DWORD"),
        MEMBER(sComponentName, 8, 32, "char []"),
        MEMBER(sComponentVersion, 40, 4, "char []"),
        MEMBER(sComponentROMVersion, 44, 4, "char []"),
        MEMBER(sMinimumEngineVersion, 48, 4, "char []"),
        MEMBER(sDriveVendorId, 52, 8, "char []"),
        MEMBER(sDriveProductId, 60, 16, "char []"),
        MEMBER(sDriveFWRevision, 76, 4, "char []"),
        MEMBER(sDriveSerialNumber, 80, 20, "char []"),
        MEMBER(dwInstructionOff, 100, 4, "DWORD"),
        MEMBER(dwInstructionCount, 104, 4, "DWORD"),
        MEMBER(dwInstructionSize, 108, 4, "DWORD"),
    });
}

// Places the request record directly behind the status record: 44 + 112 = 156. The instruction
// offset of the request, at 100 in its own table, is thus at 144 here. The unusual capitals in
// DDFFREquest belong to the member name and must be kept to match the struct.
PinnedLayout senseDeferredUpdateStatus()
{
    using Pinned = SENSE_DEFERRED_UPDATE_STATUS;
    return pinned<Pinned>("SENSE_DEFERRED_UPDATE_STATUS", 156, {
        MEMBER(DDFFStatus, 0, 44, "DDFF_STATUS"),
        MEMBER(DDFFREquest, 44, 112, "DDFF_REQUEST"),
    });
}

// A 32 KiB byte buffer, 32768 bytes, with the member name ARRAY. It is two thirds of the size of
// FLASH_FBWC_PAYLOAD, which has the same single-member form.
PinnedLayout flashDriveVantisCarrierPayload()
{
    using Pinned = FLASH_DRIVE_VANTIS_CARRIER_PAYLOAD;
    return pinned<Pinned>("FLASH_DRIVE_VANTIS_CARRIER_PAYLOAD", 32768, {
        MEMBER(ARRAY, 0, 32768, "BYTE []"),
    });
}

// pMessage is an array of 256 bytes inside the struct and not a pointer, as its size and the type
// BYTE [] show. The message text therefore travels within the payload.
PinnedLayout message()
{
    using Pinned = MESSAGE;
    return pinned<Pinned>("MESSAGE", 256, {
        MEMBER(pMessage, 0, 256, "BYTE []"),
    });
}

// Five bytes, an odd size that exists only with packing. With natural alignment the two words
// would move from 1 and 3 to 2 and 4, and the total would become 6.
PinnedLayout transferData()
{
    using Pinned = TRANSFER_DATA;
    return pinned<Pinned>("TRANSFER_DATA", 5, {
        MEMBER(address_high_direction, 0, 1, "BYTE"),
        MEMBER(address_low, 1, 2, "WORD"),
        MEMBER(transfer_count, 3, 2, "WORD"),
    });
}

// The first eight bytes are pinned as a single SCSI_DEVICE_INFO block, without rows for its inner
// fields. The identification texts then occupy 8 to 35 and two vendor areas of 8 and 12 bytes
// reach to 56. The reserved 200 bytes make 256, the size counted on by
// PASS_THROUGH_SPECIAL_INQUIRY, where this record is embedded.
PinnedLayout scsiStandardInquiryData()
{
    using Pinned = SCSI_STANDARD_INQUIRY_DATA;
    return pinned<Pinned>("SCSI_STANDARD_INQUIRY_DATA", 256, {
        MEMBER(deviceInfo, 0, 8, "SCSI_DEVICE_INFO"),
        MEMBER(sVendorID, 8, 8, "char []"),
        MEMBER(sProductID, 16, 16, "char []"),
        MEMBER(sProductRevisionLevel, 32, 4, "char []"),
        MEMBER(bVendorSpecific1, 36, 8, "BYTE []"),
        MEMBER(bVendorSpecific2, 44, 12, "BYTE []"),
        MEMBER(reserved, 56, 200, "RESERVED []"),
    });
}

// Four single bytes precede the 64-character serial number, so the text starts at 4 and ends at
// 68. bPageLength at 3 is one byte. The record is padded to 256 like the two other inquiry
// responses, which keeps the three reply areas in the combined structure equal.
PinnedLayout scsiDeviceInformation()
{
    using Pinned = SCSI_DEVICE_INFORMATION;
    return pinned<Pinned>("SCSI_DEVICE_INFORMATION", 256, {
        MEMBER(bDeviceType, 0, 1, "BYTE"),
        MEMBER(bPageCode, 1, 1, "BYTE"),
        MEMBER(reserved2, 2, 1, "RESERVED"),
        MEMBER(bPageLength, 3, 1, "BYTE"),
        MEMBER(sSerialNumber, 4, 64, "char []"),
        MEMBER(reserved1, 68, 188, "RESERVED []"),
    });
}

// Matches the standard inquiry data up to byte 35 and then has reserved space where that one
// continues with vendor bytes. The tail is accordingly 220 bytes long instead of 200, with the
// same 256 in total.
PinnedLayout scsiTarselInquiryData()
{
    using Pinned = SCSI_TARSEL_INQUIRY_DATA;
    return pinned<Pinned>("SCSI_TARSEL_INQUIRY_DATA", 256, {
        MEMBER(deviceInfo, 0, 8, "SCSI_DEVICE_INFO"),
        MEMBER(sVendorID, 8, 8, "char []"),
        MEMBER(sProductID, 16, 16, "char []"),
        MEMBER(sProductRevisionLevel, 32, 4, "char []"),
        MEMBER(reserved, 36, 220, "RESERVED []"),
    });
}

// After a four-byte count, the same 266-byte section comes three times, at 4, 270 and 536: ten
// bytes of result codes and a 256-byte reply. The double word in a section is four bytes in, so it
// is at 8, 274 and 540, and the last two need packing. 4 + 3 * 266 = 802, which is not a multiple
// of four, so an unpacked struct would have a different total as well.
PinnedLayout passThroughSpecialInquiry()
{
    using Pinned = PASS_THROUGH_SPECIAL_INQUIRY;
    return pinned<Pinned>("PASS_THROUGH_SPECIAL_INQUIRY", 802, {
        MEMBER(dwNumberInquiryCommands, 0, 4, "DWORD"),
        MEMBER(bInquiryCAMStatus, 4, 1, "BYTE"),
        MEMBER(bInquirySCSIStatus, 5, 1, "BYTE"),
        MEMBER(bInquirySenseErrorCode, 6, 1, "BYTE"),
        MEMBER(bInquirySenseKey, 7, 1, "BYTE"),
        MEMBER(dwInquirySenseInfo, 8, 4, "DWORD"),
        MEMBER(bInquiryAdditionalSenseCode, 12, 1, "BYTE"),
        MEMBER(bInquiryAdditionalSenseCodeQualifier, 13, 1, "BYTE"),
        MEMBER(standardInquiryResponse, 14, 256, "SCSI_STANDARD_INQUIRY_DATA"),
        MEMBER(bDeviceInformationPageCAMStatus, 270, 1, "BYTE"),
        MEMBER(bDeviceInformationPageSCSIStatus, 271, 1, "BYTE"),
        MEMBER(bDeviceInformationPageSenseErrorCode, 272, 1, "BYTE"),
        MEMBER(bDeviceInformationPageSenseKey, 273, 1, "BYTE"),
        MEMBER(dwDeviceInformationPageSenseInfo, 274, 4, "DWORD"),
        MEMBER(bDeviceInformationPageAdditionalSenseCode, 278, 1, "BYTE"),
        MEMBER(bDeviceInformationPageAdditionalSenseCodeQualifier, 279, 1, "BYTE"),
        MEMBER(deviceInformationResponse, 280, 256, "SCSI_DEVICE_INFORMATION"),
        MEMBER(bTarselInquiryPageCAMStatus, 536, 1, "BYTE"),
        MEMBER(bTarselInquiryPageSCSIStatus, 537, 1, "BYTE"),
        MEMBER(bTarselInquiryPageSenseErrorCode, 538, 1, "BYTE"),
        MEMBER(bTarselInquiryPageSenseKey, 539, 1, "BYTE"),
        MEMBER(dwTarselInquiryPageSenseInfo, 540, 4, "DWORD"),
        MEMBER(bTarselInquiryPageAdditionalSenseCode, 544, 1, "BYTE"),
        MEMBER(bTarselInquiryPageAdditionalSenseCodeQualifier, 545, 1, "BYTE"),
        MEMBER(tarselInquiryResponse, 546, 256, "SCSI_TARSEL_INQUIRY_DATA"),
    });
}

// Entry of the ErrorLog arrays in the four NVRAM layouts, which have 192 bytes for it, that is 16
// entries of 12. The trap address is split between the word at 0 and the word at 10, so the two
// parts are not adjacent. The members are on natural boundaries, but the arrays themselves start
// at different offsets in the outer structures.
PinnedLayout localNvramError()
{
    using Pinned = LOCAL_NVRAM_ERROR;
    return pinned<Pinned>("LOCAL_NVRAM_ERROR", 12, {
        MEMBER(wTrapAddressHighOrPostResults, 0, 2, "WORD"),
        MEMBER(wLockupReasonOrPostError, 2, 2, "WORD"),
        MEMBER(dwRISUpdatesOrPostErrorDetail, 4, 4, "DWORD"),
        MEMBER(wFirmwareVersion, 8, 2, "WORD"),
        MEMBER(wTrapAddressLow, 10, 2, "WORD"),
    });
}

// Begins directly with the global signature, which puts the 32 signatures at 4 and the error log
// at 132. The serial numbers are 16 bytes each and start at the odd offset 327, so the word at 343
// between them is unaligned. The reserved part is 613 bytes, chosen by the arithmetic 1022 - 409,
// so that the checksum is the last word of 1024 bytes.
PinnedLayout quorvelLocalNvram()
{
    using Pinned = QUORVEL_LOCAL_NVRAM;
    return pinned<Pinned>("QUORVEL_LOCAL_NVRAM", 1024, {
        MEMBER(dwGlobalConfigurationSignature, 0, 4, "DWORD"),
        MEMBER(dwConfigurationSignature, 4, 128, "DWORD []"),
        MEMBER(ErrorLog, 132, 192, "LOCAL_NVRAM_ERROR []"),
        MEMBER(bMemoryState, 324, 1, "BYTE"),
        MEMBER(bBridgeRevision, 325, 1, "BYTE"),
        MEMBER(bNVRAMFlags, 326, 1, "BYTE"),
        MEMBER(sCurrentHostSerialNumber, 327, 16, "char []"),
        MEMBER(wIncarnationNumber, 343, 2, "WORD"),
        MEMBER(sPreviousHostSerialNumber1, 345, 16, "char []"),
        MEMBER(sPreviousHostSerialNumber2, 361, 16, "char []"),
        MEMBER(sPreviousHostSerialNumber3, 377, 16, "char []"),
        MEMBER(sAccessID, 393, 16, "char []"),
        MEMBER(reserved1, 409, 613, "RESERVED []"),
        MEMBER(wChecksum, 1022, 2, "WORD"),
    });
}

// The board ID in front shifts the common members by four against QUORVEL_LOCAL_NVRAM: the error
// log moves from 132 to 136 and sAccessID from 393 to 397. The reserved part is four bytes
// shorter, 609, so the checksum stays at 1022. A member added to the common part has to be paid
// for in the same way.
PinnedLayout zemtLocalNvram()
{
    using Pinned = ZEMT_LOCAL_NVRAM;
    return pinned<Pinned>("ZEMT_LOCAL_NVRAM", 1024, {
        MEMBER(dwBoardID, 0, 4, "DWORD"),
        MEMBER(dwGlobalConfigurationSignature, 4, 4, "DWORD"),
        MEMBER(dwConfigurationSignature, 8, 128, "DWORD []"),
        MEMBER(ErrorLog, 136, 192, "LOCAL_NVRAM_ERROR []"),
        MEMBER(bMemoryState, 328, 1, "BYTE"),
        MEMBER(bBridgeRevision, 329, 1, "BYTE"),
        MEMBER(bNVRAMFlags, 330, 1, "BYTE"),
        MEMBER(sCurrentHostSerialNumber, 331, 16, "char []"),
        MEMBER(wIncarnationNumber, 347, 2, "WORD"),
        MEMBER(sPreviousHostSerialNumber1, 349, 16, "char []"),
        MEMBER(sPreviousHostSerialNumber2, 365, 16, "char []"),
        MEMBER(sPreviousHostSerialNumber3, 381, 16, "char []"),
        MEMBER(sAccessID, 397, 16, "char []"),
        MEMBER(reserved1, 413, 609, "RESERVED []"),
        MEMBER(wChecksum, 1022, 2, "WORD"),
    });
}

// Two single bytes at the front move the board ID to 2 and the common members two bytes past their
// place in ZEMT_LOCAL_NVRAM. The signature array at 10 and the error log at 138 therefore need
// packing. From 415 on this layout has fields the two smaller ones lack. dwConfigurationSignature2
// ends at 588 while the next row starts at 844, so the 256 bytes between them are in no row, and
// later offsets cannot be derived from the sizes before them.
PinnedLayout draxenLocalNvram()
{
    using Pinned = DRAXEN_LOCAL_NVRAM;
    return pinned<Pinned>("DRAXEN_LOCAL_NVRAM", 1024, {
        MEMBER(bReserved2, 0, 1, "RESERVED"),
        MEMBER(bGPIOFlag, 1, 1, "BYTE"),
        MEMBER(dwBoardID, 2, 4, "DWORD"),
        MEMBER(dwGlobalConfigurationSignature, 6, 4, "DWORD"),
        MEMBER(dwConfigurationSignature, 10, 128, "DWORD []"),
        MEMBER(ErrorLog, 138, 192, "LOCAL_NVRAM_ERROR []"),
        MEMBER(bMemoryState, 330, 1, "BYTE"),
        MEMBER(bBridgeRevision, 331, 1, "BYTE"),
        MEMBER(bNVRAMFlags, 332, 1, "BYTE"),
        MEMBER(sCurrentHostSerialNumber, 333, 16, "char []"),
        MEMBER(wIncarnationNumber, 349, 2, "WORD"),
        MEMBER(sPreviousHostSerialNumber1, 351, 16, "char []"),
        MEMBER(sPreviousHostSerialNumber2, 367, 16, "char []"),
        MEMBER(sPreviousHostSerialNumber3, 383, 16, "char []"),
        MEMBER(sAccessID, 399, 16, "char []"),
        MEMBER(bLastLockup, 415, 1, "BYTE"),
        MEMBER(bPCISlot, 416, 1, "BYTE"),
        MEMBER(dwSASPhySettings, 417, 32, "DWORD []"),
        MEMBER(bPhySettingsValid, 449, 1, "BYTE"),
        MEMBER(bPhyEnable, 450, 1, "BYTE"),
        MEMBER(bCLPFlags, 451, 1, "BYTE"),
        MEMBER(bWWIDNumber, 452, 8, "BYTE []"),
        MEMBER(dwConfigurationSignature2, 460, 128, "DWORD []"),
        MEMBER(reserved1, 844, 178, "RESERVED []"),
        MEMBER(wChecksum, 1022, 2, "WORD"),
    });
}

// The first 1024 bytes follow the offsets of DRAXEN_LOCAL_NVRAM, including the unlisted stretch
// from 588 to 843, but some names differ: the first signature array, the reserved block at 844 and
// the checksum at 1022 have other suffixes here. A second reserved block of 7166 bytes then runs
// from 1024 to 8190, where a second checksum word ends the 8192 bytes. An edit to the shared part
// belongs in both tables.
PinnedLayout plovrinLocalNvram()
{
    using Pinned = PLOVRIN_LOCAL_NVRAM;
    return pinned<Pinned>("PLOVRIN_LOCAL_NVRAM", 8192, {
        MEMBER(bReserved2, 0, 1, "RESERVED"),
        MEMBER(bGPIOFlag, 1, 1, "BYTE"),
        MEMBER(dwBoardID, 2, 4, "DWORD"),
        MEMBER(dwGlobalConfigurationSignature, 6, 4, "DWORD"),
        MEMBER(dwConfigurationSignature1, 10, 128, "DWORD []"),
        MEMBER(ErrorLog, 138, 192, "LOCAL_NVRAM_ERROR []"),
        MEMBER(bMemoryState, 330, 1, "BYTE"),
        MEMBER(bBridgeRevision, 331, 1, "BYTE"),
        MEMBER(bNVRAMFlags, 332, 1, "BYTE"),
        MEMBER(sCurrentHostSerialNumber, 333, 16, "char []"),
        MEMBER(wIncarnationNumber, 349, 2, "WORD"),
        MEMBER(sPreviousHostSerialNumber1, 351, 16, "char []"),
        MEMBER(sPreviousHostSerialNumber2, 367, 16, "char []"),
        MEMBER(sPreviousHostSerialNumber3, 383, 16, "char []"),
        MEMBER(sAccessID, 399, 16, "char []"),
        MEMBER(bLastLockup, 415, 1, "BYTE"),
        MEMBER(bPCISlot, 416, 1, "BYTE"),
        MEMBER(dwSASPhySettings, 417, 32, "DWORD []"),
        MEMBER(bPhySettingsValid, 449, 1, "BYTE"),
        MEMBER(bPhyEnable, 450, 1, "BYTE"),
        MEMBER(bCLPFlags, 451, 1, "BYTE"),
        MEMBER(bWWIDNumber, 452, 8, "BYTE []"),
        MEMBER(dwConfigurationSignature2, 460, 128, "DWORD []"),
        MEMBER(reserved2, 844, 178, "RESERVED []"),
        MEMBER(wChecksum1, 1022, 2, "WORD"),
        MEMBER(reserved1, 1024, 7166, "RESERVED []"),
        MEMBER(wChecksum2, 8190, 2, "WORD"),
    });
}

#undef MEMBER

// The list the tests are generated from. A layout function that is missing here compiles but is
// checked by none of the three tests, so a new function needs an entry in this list as well.
std::vector<PinnedLayout> allLayouts()
{
    // The order has no effect on the checks. Entries must differ in their name, however, because
    // it becomes the test's name and GoogleTest rejects duplicates within one instantiation.
    return {
        identifyController(),
        controllerParameters(),
        redundantControllerParameters(),
        subsystemParameters(),
        physicalPortInfo(),
        additionalPhysicalPortInfo(),
        senseExpansionAbility(),
        notifyOnEvent(),
        cacheConfigStatus(),
        luCacheSense(),
        luCacheCreate(),
        luCacheStats(),
        luCacheRamInfo(),
        flushDisableCache(),
        logicalDriveConfig(),
        driveParamTable(),
        identifyLogicalDrive(),
        logicalDriveStatus(),
        labelLogicalDrive(),
        reorderLogicalDrives(),
        mirrorDrivePairInfo(),
        eraseState(),
        volumeProfileData(),
        volumeProfileDataTotal(),
        physicalDriveStatus(),
        failPhysicalDriveOperation(),
        resetScsiDeviceOperation(),
        markBadSector(),
        injectFault(),
        physicalDriveErrorLogEntry(),
        parallelScsiPhysicalDriveErrorLog(),
        serialScsiPhysicalDriveErrorLog(),
        senseBusParameters(),
        boxInquiryData(),
        alarmStructure(),
        externalBoxParameters(),
        senseMnpStatistics(),
        senseMnpThresholds(),
        senseMnpViolations(),
        mnpParameterControl(),
        mnpStatus(),
        mnpDelay(),
        surfaceAnalysisSettings(),
        surfaceStatus(),
        surfaceDelay(),
        maintenanceOperation(),
        pmsRecord(),
        pmsVolumeData(),
        pmsPhysicalData(),
        noPayload(),
        dummyPayload(),
        charPayload(),
        clpPassThroughBuffer(),
        readWriteBuffer(),
        lockManagementBuffer(),
        collectBufferPayload(),
        nvramPassThroughPayload(),
        flashFbwcPayload(),
        ddffStatus(),
        ddffRequest(),
        senseDeferredUpdateStatus(),
        flashDriveVantisCarrierPayload(),
        message(),
        transferData(),
        scsiStandardInquiryData(),
        scsiDeviceInformation(),
        scsiTarselInquiryData(),
        passThroughSpecialInquiry(),
        localNvramError(),
        quorvelLocalNvram(),
        zemtLocalNvram(),
        draxenLocalNvram(),
        plovrinLocalNvram(),
    };
}

// The stored form of a described type: the basic types drop their "VT_" prefix.
std::string storedType(const char* described)
{
    // Expects a real string, since building a std::string from a null pointer is undefined.
    const std::string type = described;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. "VT_DWORD" becomes "DWORD" and "VT_BYTE []" becomes "BYTE []", while
    // "DRIVE_PARAM_TABLE" is returned as it is.
    return type.rfind("VT_", 0) == 0 ? type.substr(3) : type;
}

// Carries no state of its own; the layout under test is reached through GetParam().
class PayloadLayoutPins : public ::testing::TestWithParam<PinnedLayout> {};

TEST_P(PayloadLayoutPins, HasTheLaidOutSize)
{
    // Catches padding at the end, which no member offset reveals: a 12-byte PHYSICAL_PORT_INFO
    // rounded up to 16 would still have its members in place.
    EXPECT_EQ(GetParam().size, GetParam().laidOutSize);
}

TEST_P(PayloadLayoutPins, PlacesEveryMemberAtItsLaidOutOffsetAndSize)
{
    // Looks only at the compiled struct and the written rows, so a mistake in the described table
    // does not show up here but in the next test.
    for (const PinnedMember& member : GetParam().members) {
        // The expectations below print just numbers, and the trace adds which member they belong
        // to.
        SCOPED_TRACE(member.name);
        // These checks are not fatal, so one shifted member still lets the loop report the others
        // behind it. The first name reported is usually where the shift began.
        EXPECT_EQ(member.offset, member.laidOutOffset);
        EXPECT_EQ(member.size, member.laidOutSize);
    }
}

TEST_P(PayloadLayoutPins, DescribesTheLaidOutMembersInOrder)
{
    const PinnedLayout& layout = GetParam();
    // Fatal on purpose: the loop indexes the described table by the number of written rows, and
    // with fewer described members it would read past the end of that array.
    ASSERT_EQ(layout.describedCount, layout.members.size());
    for (std::size_t i = 0; i < layout.members.size(); ++i) {
        const PinnedMember& member = layout.members[i];
        // Members are paired by position and not looked up by name, so two swapped entries fail
        // even when each has the right numbers.
        const PayloadLayout::MemberLayout& described = layout.described[i];
        SCOPED_TRACE(member.name);
        // Compares characters and not addresses, as the two names come from separate literals, and
        // it distinguishes upper and lower case.
        EXPECT_STREQ(described.name, member.name);
        // Checked against the written numbers, not the compiler's. Together with the previous test
        // this shows that the table and the struct agree.
        EXPECT_EQ(described.offset, member.laidOutOffset);
        EXPECT_EQ(described.size, member.laidOutSize);
        // The left side is a std::string, so the comparison with the literal is by content. An
        // array and a single element of the same type differ here through the "[]" suffix.
        EXPECT_EQ(storedType(described.typeName), member.laidOutType);
    }
}

// Produces each of the three tests once per layout. The generator function makes the structure
// name the last part of the test name, so one structure can be selected with a filter. GoogleTest
// accepts letters, digits and underscores in such names, which the names passed to pinned() must
// keep to.
INSTANTIATE_TEST_SUITE_P(EveryPayload, PayloadLayoutPins, ::testing::ValuesIn(allLayouts()),
                         [](const ::testing::TestParamInfo<PinnedLayout>& info) { return std::string(info.param.name); });

} // namespace
