/*
 * Describes, as compile-time constants, where the replies keep data that is indexed by drive. An
 * entry joins an index space, the width of an element, the area or areas at fixed offsets and the
 * field that leads to an extended area for higher drive numbers. Code that fills a reply can thus
 * treat maps of different structures alike. The offsets come from the payload structures
 * themselves, so a moved member is followed at the next build, while the byte sizes written as
 * numbers must be kept in step by hand.
 */
#pragma once

#include <cstddef>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/devices/controllers/ExtendedReply.h"

// The places of the drive maps and per-drive tables in the emulated controller's replies.
namespace Simulator::ReplyMaps {

// The index space decides which number selects an element. Physical and logical drives are counted
// separately, so an entry with the wrong one would still compile but mark the wrong drives.
constexpr MapIndex PHYSICAL = MapIndex::physicalDrive;
constexpr MapIndex LOGICAL = MapIndex::logicalDrive;

// The cast brings the size_t of offsetof to the 32-bit offsets used in the entries. The macro is
// undefined again at the end, so its short name does not reach the files that include this header.
#define AT(structure, member) static_cast<std::uint32_t>(offsetof(structure, member))

// Identify controller.
constexpr MapPlaces PRESENT_DRIVES = bitMap3(PHYSICAL, AT(IDENTIFY_CONTROLLER, dwDrivePresentMap),
                                             AT(IDENTIFY_CONTROLLER, pbBigDrivePresentMap),
                                             AT(IDENTIFY_CONTROLLER, wOffsetToExtendedDrivePresentMap));
// The first two arguments locate maps inside the structure. The third locates a field that holds
// the offset of the extended map, not the map itself.
constexpr MapPlaces EXTERNAL_DRIVES = bitMap3(PHYSICAL, AT(IDENTIFY_CONTROLLER, dwExternalDriveMap),
                                              AT(IDENTIFY_CONTROLLER, pbBigExternalDriveMap),
                                              AT(IDENTIFY_CONTROLLER, wOffsetToExtendedExternalDriveMap));
constexpr MapPlaces NON_DISK_DEVICES = bitMap3(PHYSICAL, AT(IDENTIFY_CONTROLLER, dwNonDiskMap),
                                               AT(IDENTIFY_CONTROLLER, pbBigNonDiskMap),
                                               AT(IDENTIFY_CONTROLLER, wOffsetToExtendedNonDiskMap));

// Logical drive configuration.
constexpr MapPlaces DATA_DRIVES = bitMap3(PHYSICAL, AT(LOGICAL_DRIVE_CONFIG, dwDriveAssignmentMap),
                                          AT(LOGICAL_DRIVE_CONFIG, pbBigDriveAssignmentMap),
                                          AT(LOGICAL_DRIVE_CONFIG, wOffsetToExtendedDriveAssignmentMap));
constexpr MapPlaces SPARE_DRIVES = bitMap3(PHYSICAL, AT(LOGICAL_DRIVE_CONFIG, dwSpareAssignmentMap),
                                           AT(LOGICAL_DRIVE_CONFIG, pbBigSpareAssignmentMap),
                                           AT(LOGICAL_DRIVE_CONFIG, wOffsetToExtendedSpareAssignmentMap));

// Logical drive status.
constexpr MapPlaces FAILED_DRIVES = bitMap3(PHYSICAL, AT(LOGICAL_DRIVE_STATUS, dwDriveFailureMap),
                                            AT(LOGICAL_DRIVE_STATUS, pbBigDriveFailureMap),
                                            AT(LOGICAL_DRIVE_STATUS, wOffsetToExtendedDriveFailureMap));
// Written out in full because the elements are words, not bits. The two 2s are the element widths,
// direct and extended; 64 bytes then hold 32 counts and 256 bytes hold 128. The final 2 is the
// size in bytes of the field with the extended offset.
constexpr MapPlaces REMAP_COUNTS = {PHYSICAL, 2, 2, AT(LOGICAL_DRIVE_STATUS, wRemapCount), 64,
                                    AT(LOGICAL_DRIVE_STATUS, pwBigRemapCount), 256,
                                    AT(LOGICAL_DRIVE_STATUS, wOffsetToExtendedRemapCount), 2};
constexpr MapPlaces REPLACEMENT_DRIVES = bitMap3(PHYSICAL, AT(LOGICAL_DRIVE_STATUS, dwReplacementDriveMap),
                                                 AT(LOGICAL_DRIVE_STATUS, pbBigReplacementDriveMap),
                                                 AT(LOGICAL_DRIVE_STATUS, wOffsetToExtendedReplacementDriveMap));
constexpr MapPlaces ACTIVE_SPARES = bitMap3(PHYSICAL, AT(LOGICAL_DRIVE_STATUS, dwActiveSpareMap),
                                            AT(LOGICAL_DRIVE_STATUS, pbBigActiveSpareMap),
                                            AT(LOGICAL_DRIVE_STATUS, wOffsetToExtendedActiveSpareMap));
// Per data drive: the spare that replaces it; one byte each directly, a word each extended.
constexpr MapPlaces SPARE_TO_REPLACE = {PHYSICAL, 1, 2, AT(LOGICAL_DRIVE_STATUS, bSpareToReplaceMap), 32,
                                        AT(LOGICAL_DRIVE_STATUS, pbBigSpareToReplaceMap), 128,
                                        AT(LOGICAL_DRIVE_STATUS, wOffsetToExtendedSpareToReplaceMap), 2};
constexpr MapPlaces REPLACED_MARKED_OK = bitMap3(PHYSICAL, AT(LOGICAL_DRIVE_STATUS, dwReplacedMarkedOKMap),
                                                 AT(LOGICAL_DRIVE_STATUS, pbBigReplacedMarkedOKMap),
                                                 AT(LOGICAL_DRIVE_STATUS, wOffsetToExtendedReplacedMarkedOKMap));
// This map has one direct area instead of two, hence map2. A width of 0 stands for single bits, so
// its 16 bytes cover 128 drives.
constexpr MapPlaces REDUNDANT_PATH_FAILURES = map2(PHYSICAL, 0, 0, AT(LOGICAL_DRIVE_STATUS, pbBigRedundantPathFailureMap), 16,
                                                   AT(LOGICAL_DRIVE_STATUS, wOffsetToExtendedRedundantPathFailureMap), 2);

// Sense bus parameters.
constexpr MapPlaces INSTALLED_DRIVES = bitMap3(PHYSICAL, AT(SENSE_BUS_PARAMETERS, dwInstalledDriveMap),
                                               AT(SENSE_BUS_PARAMETERS, pbBigInstalledDriveMap),
                                               AT(SENSE_BUS_PARAMETERS, wOffsetToExtendedInstalledDriveMap));
constexpr MapPlaces BUS_DRIVES = bitMap3(PHYSICAL, AT(SENSE_BUS_PARAMETERS, dwBusMap), AT(SENSE_BUS_PARAMETERS, pbBigBusMap),
                                         AT(SENSE_BUS_PARAMETERS, wOffsetToExtendedBusMap));

// Mirror drive pairs: the partner of each drive, a word each.
constexpr MapPlaces PAIRED_DRIVES = map2(PHYSICAL, 2, 2, AT(MIRROR_DRIVE_PAIR_INFO, pwPairedDrive), 512,
                                         AT(MIRROR_DRIVE_PAIR_INFO, wOffsetToExtendedPairedDrive), 2);

// Erase progress: a word per physical drive and per logical drive, in extended areas only.
constexpr MapPlaces PHYSICAL_ERASE_WORDS = map1(PHYSICAL, 2, AT(ERASE_STATE, wOffsetToPhysicalDriveEraseState), 4);
// The logical-drive words have an offset field of their own and are indexed by logical drive, so
// the two erase tables are placed independently.
constexpr MapPlaces LOGICAL_ERASE_WORDS = map1(LOGICAL, 2, AT(ERASE_STATE, wOffsetToLogicalDriveEraseState), 4);

// Surface status: per physical drive the block the initialization has reached; per logical
// drive the surface analysis counters.
constexpr MapPlaces CURRENT_BLOCKS = {PHYSICAL, 4, 8, AT(SURFACE_STATUS, pdwCurrentBlock), 128,
                                      AT(SURFACE_STATUS, pdwBigCurrentBlock), 512,
                                      AT(SURFACE_STATUS, dwOffsetToExtendedCurrentBlock), 4};
// One direct area of 128 bytes at 4 bytes an element serves 32 logical drives; those beyond are
// reached through the extended offset. That offset is a 4-byte field in this structure, where the
// drive maps above use 2 bytes.
constexpr MapPlaces PASS_TIMES = map2(LOGICAL, 4, 4, AT(SURFACE_STATUS, pdwSurfaceAnalysisPassTime), 128,
                                      AT(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisPassTime), 4);
constexpr MapPlaces PASS_COUNTS = map2(LOGICAL, 4, 4, AT(SURFACE_STATUS, pdwSurfaceAnalysisPassCount), 128,
                                       AT(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisPassCount), 4);
// The elements are words here, so 64 bytes are enough for the same 32 logical drives.
constexpr MapPlaces CONTROLLER_RESETS = map2(LOGICAL, 2, 2, AT(SURFACE_STATUS, pwControllerResets), 64,
                                             AT(SURFACE_STATUS, dwOffsetToExtendedControllerResets), 4);
constexpr MapPlaces BLOCKS_REASSIGNED = map2(LOGICAL, 4, 4, AT(SURFACE_STATUS, pdwBlocksReassigned), 128,
                                             AT(SURFACE_STATUS, dwOffsetToExtendedBlocksReassigned), 4);
// The width differs between the areas: one byte per logical drive directly, two in the extended
// area. A writer must take the width from the area it fills.
constexpr MapPlaces SURFACE_ANALYSIS_STATUS = map2(LOGICAL, 1, 2, AT(SURFACE_STATUS, pbBigSurfaceAnalysisStatus), 32,
                                                   AT(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisStatus), 4);
// A block number has 4 bytes directly and 8 in the extended area, as in CURRENT_BLOCKS, so only
// the extended form can hold one above 32 bits. The 128 direct bytes serve 32 logical drives.
constexpr MapPlaces INCONSISTENT_BLOCKS = map2(LOGICAL, 4, 8, AT(SURFACE_STATUS, pdwBigInconsistentBlock), 128,
                                               AT(SURFACE_STATUS, dwOffsetToExtendedInconsistentBlock), 4);

// Cache configuration, redundant controller parameters and expansion ability: per logical drive.
constexpr MapPlaces CACHE_DISABLED = map2(LOGICAL, 0, 0, AT(CACHE_CONFIG_STATUS, dwCacheDisabledMap), 4,
                                          AT(CACHE_CONFIG_STATUS, wOffsetToExtendedCacheDisabledMap), 2);
// A bit map again: 4 bytes give 32 logical drives one bit each.
constexpr MapPlaces CURRENT_OWNERSHIP = map2(LOGICAL, 0, 0, AT(REDUNDANT_CONTROLLER_PARAMETERS, dwCurrentLunOwnership), 4,
                                             AT(REDUNDANT_CONTROLLER_PARAMETERS, wOffsetToExtendedCurrentLunOwnership), 2);
constexpr MapPlaces PREFERRED_OWNERSHIP = map2(LOGICAL, 0, 0, AT(REDUNDANT_CONTROLLER_PARAMETERS, dwPreferedLunOwnership), 4,
                                               AT(REDUNDANT_CONTROLLER_PARAMETERS, wOffsetToExtendedPreferedLunOwnership), 2);
// One byte per logical drive in both areas, so the 32 direct bytes serve 32 logical drives. Unlike
// the maps just above, 32 here is a number of elements as well as of bytes.
constexpr MapPlaces TRANSFORMATION_STATUS =
    map2(LOGICAL, 1, 1, AT(SENSE_EXPANSION_ABILITY, pbTransformationCapabilityStatus), 32,
         AT(SENSE_EXPANSION_ABILITY, wOffsetToExtendedTransformationCapabilityStatus), 2);

#undef AT

} // namespace Simulator::ReplyMaps
