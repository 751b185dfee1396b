/*
 * Turns the raw bytes of a logical drive status reply into decorations on the matching members of
 * its record. One StatusPass lives for one call and walks the members in order, handing each to a
 * helper for its form: drive map, per-drive counters, flag bits or rebuilding drive. Maps take
 * their drives from the bits of the reply itself, while the error counters take theirs from the
 * drive sets of the configuration reply, so without that reply the counters get no entries. The
 * unit status is read on construction because it decides whether the rebuilding members are
 * decoded.
 */
#include "diagnostics/collection/LogicalDriveStatusDecoding.h"

#include "diagnostics/DriveIndexAssociation.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpReplyFields.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/collection/ExtendedDriveMaps.h"
#include "diagnostics/collection/SettingBits.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/DriveReadNames.h"
#include "interface/LogicalDriveDiagnosticNames.h"
#include "interface/StorageModNames.h"
#include "schema/LogicalDrive.h"

namespace Diagnostics {

namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Meaning = Interface::DiagnosticMod::LogicalDrive;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char* CRITICAL = Records::ATTR_VALUE_STATUS_CRITICAL;
constexpr const char* WARNING = Records::ATTR_VALUE_STATUS_WARNING;
constexpr const char* INFORMATIONAL = Records::ATTR_VALUE_STATUS_INFORMATIONAL;

namespace Offset {
constexpr std::uint32_t UNIT_STATUS = 0;
// The fields are packed, so this 32-bit map starts at an odd byte; multi-byte values are put
// together by the little-endian readers, not read through a cast pointer.
constexpr std::uint32_t DRIVE_FAILURE_MAP = 1;
// One 16-bit word per classic drive index: 5 + 32 * 2 = 69, where the write counters begin.
constexpr std::uint32_t READ_ERROR_COUNT = 5;
constexpr std::uint32_t WRITE_ERROR_COUNT = 69;
constexpr std::uint32_t DRIVE_REBUILDING = 425;
constexpr std::uint32_t REMAP_COUNT = 426;
constexpr std::uint32_t REPLACEMENT_DRIVE_MAP = 490;
constexpr std::uint32_t ACTIVE_SPARE_MAP = 494;
constexpr std::uint32_t SPARE_STATUS = 498;
// One byte per classic drive index, so the 32 bytes end at 531, the next offset.
constexpr std::uint32_t SPARE_TO_REPLACE_MAP = 499;
constexpr std::uint32_t REPLACED_MARKED_OK_MAP = 531;
constexpr std::uint32_t MEDIA_EXCHANGED = 535;
constexpr std::uint32_t CACHE_FAILURE = 536;
constexpr std::uint32_t EXPAND_FAILURE = 537;
constexpr std::uint32_t UNIT_FLAGS = 538;
constexpr std::uint32_t BIG_DRIVE_FAILURE_MAP = 539;
// One 16-bit word per device number: 555 + 128 * 2 = 811, the next offset.
constexpr std::uint32_t BIG_REMAP_COUNT = 555;
constexpr std::uint32_t BIG_REPLACEMENT_DRIVE_MAP = 811;
constexpr std::uint32_t BIG_ACTIVE_SPARE_MAP = 827;
// One byte per device number: 843 + 128 = 971, the next offset.
constexpr std::uint32_t BIG_SPARE_TO_REPLACE_MAP = 843;
constexpr std::uint32_t BIG_REPLACED_MARKED_OK_MAP = 971;
constexpr std::uint32_t BIG_DRIVE_REBUILDING = 987;
constexpr std::uint32_t EXTENDED_DRIVE_REBUILDING = 1002;
constexpr std::uint32_t REDUNDANT_CABLING_FLAGS = 1027;
constexpr std::uint32_t BIG_REDUNDANT_PATH_FAILURE_MAP = 1028;
} // namespace Offset

// Must agree with BIG_DRIVES, since 16 bytes of 8 bits cover device numbers 0 to 127.
constexpr std::uint32_t BIG_MAP_BYTES = 16;
constexpr std::uint32_t CLASSIC_DRIVES = 32;
constexpr std::uint32_t BIG_DRIVES = 128;
// The unit status code under which the three rebuilding members are decoded; its severity in the
// table below is a warning.
constexpr std::uint8_t RECOVERING = 5;
constexpr std::uint16_t BIG_REBUILDING_LIMIT = 255;
// Also above BIG_REBUILDING_LIMIT, so this word suppresses the big rebuilding entry as well as the
// extended one.
constexpr std::uint16_t NO_EXTENDED_REBUILDING = 0xFFFF;
constexpr char UNIT_STATUS_META[] = "ATTR_NAME_STATUS";

// The severity of each unit status code; codes past the table have none.
constexpr const char* UNIT_STATUS_SEVERITY[] = {
    nullptr,  CRITICAL, nullptr,       WARNING,       WARNING,       WARNING,  WARNING, WARNING,
    CRITICAL, CRITICAL, INFORMATIONAL, INFORMATIONAL, INFORMATIONAL, CRITICAL, INFORMATIONAL,
    INFORMATIONAL,
};

// The values are masks, not codes, so one byte can carry several meanings: 0x12 holds both 0x02, a
// rebuilding spare with a warning, and 0x10, an activated spare that is informational. Rows
// without a fourth value name no severity.
constexpr FlagBit SPARE_STATUS_BITS[] = {
    {0x01, Meaning::ATTR_NAME_SPARE_STATUS, Meaning::ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ASSIGNED},
    {0x02, Meaning::ATTR_NAME_SPARE_STATUS, Meaning::ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILDING, WARNING},
    {0x04, Meaning::ATTR_NAME_SPARE_STATUS, Meaning::ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILT},
    {0x08, Meaning::ATTR_NAME_SPARE_STATUS, Meaning::ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_FAILED, CRITICAL},
    {0x10, Meaning::ATTR_NAME_SPARE_STATUS, Meaning::ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ACTIVATED,
     INFORMATIONAL},
    {0x20, Meaning::ATTR_NAME_SPARE_STATUS, Meaning::ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_INACTIVE},
};

constexpr SettingBit MEDIA_EXCHANGE_BITS[] = {{0x01, Volume::FLAG_MEDIA_EXCHANGE_READY, INFORMATIONAL}};
constexpr SettingBit CACHE_FAILURE_BITS[] = {{0x01, Meaning::FLAG_FAILED_FROM_CACHE_DATA_LOSS, CRITICAL}};

constexpr FlagBit UNIT_FLAG_BITS[] = {
    {0x01, Meaning::ATTR_NAME_UNIT_FLAGS, Meaning::ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_READ_ERROR, CRITICAL},
    {0x02, Meaning::ATTR_NAME_UNIT_FLAGS, Meaning::ATTR_VALUE_UNIT_FLAGS_REBUILD_ABORTED_FROM_WRITE_ERROR, CRITICAL},
    {0x04, Meaning::ATTR_NAME_UNIT_FLAGS, Meaning::ATTR_VALUE_UNIT_FLAGS_FAILED_DURING_PREVIOUS_POWER_CYCLE, WARNING},
    {0x08, Meaning::ATTR_NAME_UNIT_FLAGS, Meaning::ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_EXPANSION},
    {0x10, Meaning::ATTR_NAME_UNIT_FLAGS, Meaning::ATTR_VALUE_UNIT_FLAGS_NEVER_ACCESSED_REGIONS_SKIPPED_DURING_REBUILD},
};

constexpr FlagBit CABLING_BITS[] = {
    {0x01, Meaning::ATTR_NAME_REDUNDANT_CABLING_FLAGS, Meaning::ATTR_VALUE_REDUNDANT_CABLING_FLAGS_FULLY_PATH_REDUNDANT},
    {0x02, Meaning::ATTR_NAME_REDUNDANT_CABLING_FLAGS,
     Meaning::ATTR_VALUE_REDUNDANT_CABLING_FLAGS_DEGRADED_PATH_REDUNDANCY, WARNING},
    {0x04, Meaning::ATTR_NAME_REDUNDANT_CABLING_FLAGS,
     Meaning::ATTR_VALUE_REDUNDANT_CABLING_FLAGS_PATH_REDUNDANCY_CHECK_DISABLED, WARNING},
};

// Some offsets lie two bytes apart, too close for a map of more than 128 drives to sit there
// itself; the form tells attachExtendedDriveMaps how to decode the member.
constexpr ExtendedMapMember EXTENDED_STATUS_MAPS[] = {
    {"bExtendedDriveFailureMap", 1004, ExtendedForm::BitMapSizedInBytes},
    {"bExtendedReplacementDriveMap", 1006, ExtendedForm::BitMapSizedInBytes},
    {"bExtendedActiveSpareMap", 1008, ExtendedForm::BitMapSizedInBytes},
    {"bExtendedReplacedMarkedOKMap", 1010, ExtendedForm::BitMapSizedInBytes},
    {"wExtendedSpareToReplaceMap", 1012, ExtendedForm::SpareToReplace},
    {"wExtendedRemapCount", 1014, ExtendedForm::RemapCount},
    {"bExtendedRedundantPathFailureMap", 1024, ExtendedForm::BitMapSizedInBytes},
};

// The one pass over the reply, in member order.
class StatusPass {
public:
    StatusPass(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered,
               const LogicalDriveStatusContext& context)
        : m_structure(structure), m_reply(reply), m_delivered(delivered), m_context(context),
          m_recovering(byteAt(Offset::UNIT_STATUS) == RECOVERING)
    {
    }

    // No step uses the result of an earlier one. The calls follow the rising offsets of the fixed
    // members, with the extended maps last, so a new fixed member belongs where its offset falls.
    void run()
    {
        unitStatus();
        classicMap("dwDriveFailureMap", Offset::DRIVE_FAILURE_MAP);
        classicCounters("wReadErrorCount", Offset::READ_ERROR_COUNT);
        classicCounters("wWriteErrorCount", Offset::WRITE_ERROR_COUNT);
        // No value of this byte is tested for meaning no drive, so without the guard a 0 would be
        // decorated as a drive even when nothing is rebuilding.
        if (m_recovering) {
            rebuilding("bDriveRebuilding", offsetDevice(byteAt(Offset::DRIVE_REBUILDING)));
        }
        classicCounters("wRemapCount", Offset::REMAP_COUNT);
        classicMap("dwReplacementDriveMap", Offset::REPLACEMENT_DRIVE_MAP);
        classicMap("dwActiveSpareMap", Offset::ACTIVE_SPARE_MAP);
        attachFlagBits(m_structure, "bSpareStatus", byteAt(Offset::SPARE_STATUS), SPARE_STATUS_BITS);
        classicSpareToReplace();
        classicMap("dwReplacedMarkedOKMap", Offset::REPLACED_MARKED_OK_MAP);
        flags();
        bigMap("pbBigDriveFailureMap", Offset::BIG_DRIVE_FAILURE_MAP);
        bigCounters();
        bigMap("pbBigReplacementDriveMap", Offset::BIG_REPLACEMENT_DRIVE_MAP);
        bigMap("pbBigActiveSpareMap", Offset::BIG_ACTIVE_SPARE_MAP);
        bigSpareToReplace();
        bigMap("pbBigReplacedMarkedOKMap", Offset::BIG_REPLACED_MARKED_OK_MAP);
        bigAndExtendedRebuilding();
        attachFlagBits(m_structure, "bRedundantCablingFlags", byteAt(Offset::REDUNDANT_CABLING_FLAGS), CABLING_BITS);
        bigMap("pbBigRedundantPathFailureMap", Offset::BIG_REDUNDANT_PATH_FAILURE_MAP);
        attachExtendedDriveMaps(m_structure, {m_reply, m_delivered, m_context.maximumDrives}, EXTENDED_STATUS_MAPS,
                                m_context.sets);
    }

private:
    std::uint8_t byteAt(std::uint32_t offset) const { return replyByte(m_reply, m_delivered, offset); }
    std::uint16_t wordAt(std::uint32_t offset) const { return littleEndianWord(m_reply, m_delivered, offset); }

    // Brings a classic or big rebuilding byte to a device number: with an offset of 128 the byte
    // 133 gives 5, and with an offset of 0 it stays 133. The subtraction is done in int, hence the
    // cast.
    std::uint16_t offsetDevice(std::uint8_t rebuilding) const
    {
        return static_cast<std::uint16_t>(rebuilding - m_context.rebuildDriveOffset);
    }

    void unitStatus()
    {
        const std::uint8_t code = byteAt(Offset::UNIT_STATUS);
        // The size test must come first, as the code is a raw reply byte and the table has 16
        // entries. Code 5 gives a warning; code 16 is still published, but without a severity.
        const char* severity = code < std::size(UNIT_STATUS_SEVERITY) ? UNIT_STATUS_SEVERITY[code] : nullptr;
        decorateMetaValue(m_structure, "bUnitStatus", MetaValue(Common::string(UNIT_STATUS_META), Core::AttributeValue(code)),
                          severity);
    }

    // The bits are classic drive indexes, not device numbers, so the drive goes along to let each
    // one be resolved on its controller. Reply bytes 05 00 00 00 give entries for indexes 0 and 2.
    void classicMap(const char* member, std::uint32_t offset)
    {
        attachClassicDriveMap(m_structure, member, littleEndianDWord(m_reply, m_delivered, offset), m_context.drive);
    }

    void bigMap(const char* member, std::uint32_t offset)
    {
        // The map is handed on as a bare pointer without the delivered length, so all 16 bytes
        // must have arrived. The failure map at 539 needs 555 delivered bytes; with fewer it gets
        // no entries.
        if (replyHolds(m_delivered, offset, BIG_MAP_BYTES)) {
            attachDeviceNumberMap(m_structure, member, m_reply + offset, BIG_MAP_BYTES);
        }
    }

    // Walks the configured drives rather than the nonzero words, so a drive without errors still
    // gets its entry, just no warning. Index 3 of the read errors is the word at 5 + 2 * 3 = 11.
    void classicCounters(const char* member, std::uint32_t offset)
    {
        for (std::uint16_t index = 0; index < CLASSIC_DRIVES; ++index) {
            if (m_context.sets.holdsIndex(index)) {
                attachDriveIndexEntry(m_structure, member, index,
                                      makePhysicalDriveAssociationFromDriveIndex(index, m_context.drive),
                                      wordAt(offset + 2U * index) != 0);
            }
        }
    }

    // Like classicCounters, but the position is already the device number and needs no lookup
    // through the controller. Device 10 has its word at 555 + 20 = 575.
    void bigCounters()
    {
        for (std::uint16_t number = 0; number < BIG_DRIVES; ++number) {
            if (m_context.sets.holdsDevice(number)) {
                attachDriveIndexEntry(m_structure, "pwBigRemapCount", number, makePhysicalDriveAssociation(number),
                                      wordAt(Offset::BIG_REMAP_COUNT + 2U * number) != 0);
            }
        }
    }

    // The entries follow the active spare map of this reply, not the configured drive sets. The
    // index is that of the spare and the byte found there is the device number of the drive it
    // replaces: with bit 4 set and a 9 at 499 + 4 = 503, entry 4 names drive 9.
    void classicSpareToReplace()
    {
        const std::uint32_t spares = littleEndianDWord(m_reply, m_delivered, Offset::ACTIVE_SPARE_MAP);
        for (std::uint16_t index = 0; index < CLASSIC_DRIVES; ++index) {
            if ((spares >> index & 1U) != 0) {
                attachDriveIndexEntry(m_structure, "bSpareToReplaceMap", index,
                                      makePhysicalDriveAssociation(byteAt(Offset::SPARE_TO_REPLACE_MAP + index)), false);
            }
        }
    }

    void bigSpareToReplace()
    {
        // bitSet is bounded by the map size alone and knows nothing of the delivered length, so a
        // reply that ends inside the map has to be turned away here.
        if (!replyHolds(m_delivered, Offset::BIG_ACTIVE_SPARE_MAP, BIG_MAP_BYTES)) {
            return;
        }
        for (std::uint16_t number = 0; number < BIG_DRIVES; ++number) {
            if (bitSet(m_reply + Offset::BIG_ACTIVE_SPARE_MAP, BIG_MAP_BYTES, number)) {
                attachDriveIndexEntry(m_structure, "pbBigSpareToReplaceMap", number,
                                      makePhysicalDriveAssociation(byteAt(Offset::BIG_SPARE_TO_REPLACE_MAP + number)),
                                      false);
            }
        }
    }

    void flags()
    {
        attachSettingBits(m_structure, "bMediaExchanged", byteAt(Offset::MEDIA_EXCHANGED), MEDIA_EXCHANGE_BITS);
        attachSettingBits(m_structure, "bCacheFailure", byteAt(Offset::CACHE_FAILURE), CACHE_FAILURE_BITS);
        // Zero means no failure: the decoded reason is still published, but without the critical
        // severity.
        const std::uint8_t expand = byteAt(Offset::EXPAND_FAILURE);
        decorateMetaValue(m_structure, "bExpandFailure",
                          metaValue(Volume::ATTR_NAME_EXPAND_FAILURE_REASON,
                                    Schema::LogicalDrive::decodeExpandFailureReason(expand)),
                          expand != 0 ? CRITICAL : nullptr);
        attachFlagBits(m_structure, "bUnitFlags", byteAt(Offset::UNIT_FLAGS), UNIT_FLAG_BITS);
    }

    // The extended word decides which members name a drive. At 40 both get an entry, the big one
    // from its own byte; at 300, too large for a byte, just the extended one does; at 0xFFFF
    // neither does. The extended number is used as it stands, without the offset subtracted from
    // the big byte.
    void bigAndExtendedRebuilding()
    {
        if (!m_recovering) {
            return;
        }
        const std::uint16_t extended = wordAt(Offset::EXTENDED_DRIVE_REBUILDING);
        if (extended <= BIG_REBUILDING_LIMIT) {
            rebuilding("bBigDriveRebuilding", offsetDevice(byteAt(Offset::BIG_DRIVE_REBUILDING)));
        }
        if (extended != NO_EXTENDED_REBUILDING) {
            rebuilding("wExtendedDriveRebuilding", extended);
        }
    }

    // Adds the association to the member's own record instead of appending an entry below it. The
    // map is a local copy, so it has to be stored back to take effect. The name must match a
    // member of the record, as the result is used directly.
    void rebuilding(const char* member, std::uint16_t deviceNumber)
    {
        const DumpRecord entry = findStructureMember(m_structure, member);
        AttributeMap map = recordMap(*entry);
        map[Records::ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makePhysicalDriveAssociation(deviceNumber));
        storeRecordMap(*entry, map);
    }

    // This and m_context refer to the caller's arguments, so a StatusPass must not be kept beyond
    // the call that made it.
    const DumpRecord& m_structure;
    const std::uint8_t* m_reply;
    std::uint32_t m_delivered;
    const LogicalDriveStatusContext& m_context;
    // Has to stay declared after m_reply and m_delivered: its initializer calls byteAt, which
    // reads both, and members are initialized in order of declaration.
    bool m_recovering;
};

} // namespace

void decorateLogicalDriveStatus(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered,
                                const LogicalDriveStatusContext& context)
{
    StatusPass(structure, reply, delivered, context).run();
}

} // namespace Diagnostics
