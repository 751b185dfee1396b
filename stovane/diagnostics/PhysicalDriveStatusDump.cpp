#include "diagnostics/PhysicalDriveStatusDump.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpReplyFields.h"
#include "diagnostics/DumpStatusDecoration.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/records/DeviceAssociations.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/DriveReadNames.h"
#include "interface/PhysicalDriveDumpNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "schema/Phy.h"
#include "schema/PhysicalDrive.h"

#include <algorithm>
#include <cstring>

namespace Diagnostics {

namespace {

namespace Severity = Interface::DiagnosticMod::AttributeComposite;
namespace Flags = Interface::DiagnosticMod::PhysicalDrive;
namespace Drive = Interface::StorageMod::PhysicalDrive;

constexpr const char STRUCTURE[] = "PHYSICAL_DRIVE_STATUS";
constexpr const char INTERFACE[] = "ATTR_NAME_INTERFACE";
constexpr const char NEGOTIATED_LINK_RATE[] = "ATTR_NAME_NEGOTIATED_LINK_RATE";
constexpr const char* FLAG = Flags::ATTR_NAME_DEVICE_FLAG;
constexpr const char* CRITICAL = Severity::ATTR_VALUE_STATUS_CRITICAL;
constexpr const char* WARNING = Severity::ATTR_VALUE_STATUS_WARNING;
constexpr const char* INFORMATIONAL = Severity::ATTR_VALUE_STATUS_INFORMATIONAL;

// PHYSICAL_DRIVE_STATUS fields the entries read.
constexpr std::uint32_t TARSEL_DRIVE_STAMPED = 101;
constexpr std::uint32_t LAST_FAILURE_REASON = 102;
constexpr std::uint32_t DEVICE_FLAGS = 103;
constexpr std::uint32_t MORE_DEVICE_FLAGS = 104;
constexpr std::uint32_t YET_MORE_DEVICE_FLAGS = 106;
constexpr std::uint32_t EVEN_MORE_DEVICE_FLAGS = 107;
constexpr std::uint32_t RPM = 116;
constexpr std::uint32_t DEVICE_TYPE = 120;
constexpr std::uint32_t PHY_COUNT = 194;
constexpr std::uint32_t PHY_CONNECTED_DEVICE_TYPE = 196;
constexpr std::uint32_t PHY_TO_ATTACHED_DEVICE_INDEX = 708;
constexpr std::uint32_t ZOQ_SUPPORT = 1221;
constexpr std::uint32_t EXTRA_DEVICE_FLAGS = 1222;
constexpr std::uint32_t NEGOTIATED_LINK_RATES = 1224;
constexpr std::uint32_t REDUNDANT_PATH_FAILURE_MAP = 1737;
// Each PHY table holds this many entries, whatever wPHYCount says.
constexpr std::uint16_t PHY_TABLE_ENTRIES = 256;

constexpr FlagBit DEVICE_FLAG_BITS[] = {
    {0x01, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT},
    {0x02, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_NON_DISK_DEVICE_PRESENT},
    {0x04, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_TRANSFERS_ENABLED},
    {0x08, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_SYNCHRONOUS_TRANSFERS_ENABLED},
    {0x10, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_NARROW_TRANSFERS_ENABLED},
    {0x20, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI, WARNING},
    {0x40, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_ULTRA_SCSI_TRANSFERS_ENABLED},
    {0x80, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_ULTRA2_SCSI_TRANSFERS_ENABLED},
};
// A disk or non-disk device present (bits 0 and 1 of bDeviceFlags) tells its connector.
constexpr std::uint8_t DEVICE_PRESENT = 0x03;

// bMoreDeviceFlags: bits 1 to 3 speak only when the drive supports predictive failure (bit 0).
constexpr std::uint8_t PREDICTIVE_FAILURE_SUPPORTED = 0x01;
constexpr TwoWayBit PREDICTIVE_FAILURE_SUPPORT[] = {
    {PREDICTIVE_FAILURE_SUPPORTED, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_RERAV_PREDICTIVE_FAILURE_SUPPORTED,
     Flags::ATTR_VALUE_DEVICE_FLAG_RERAV_PREDICTIVE_FAILURE_NOT_SUPPORTED},
};
constexpr FlagBit SINCE_FACTORY[] = {
    {0x02, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_FACTORY_RECORDS_RERAV_PREDICTIVE_FAILURES, WARNING},
};
// Bit 2 in either state; only its clear state has a severity, so each state is a table of its
// own, the clear one read from the complemented byte.
constexpr FlagBit PREDICTIVE_FAILURE_ENABLED[] = {
    {0x04, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_RERAV_PREDICTIVE_FAILURE_ENABLED},
};
constexpr FlagBit PREDICTIVE_FAILURE_DISABLED[] = {
    {0x04, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_RERAV_PREDICTIVE_FAILURE_DISABLED, INFORMATIONAL},
};
constexpr FlagBit SINCE_POWER[] = {
    {0x08, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_POWER_RECORDS_RERAV_PREDICTIVE_FAILURES, WARNING},
};
constexpr TwoWayBit CONNECTOR[] = {
    {0x10, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_EXTERNAL_CONNECTOR,
     Flags::ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR},
};
constexpr FlagBit MORE_DEVICE_FLAG_BITS[] = {
    {0x20, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_CONFIGURED_DATA_DRIVE},
    {0x40, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_CONFIGURED_SPARE_DRIVE},
    {0x80, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_SAVED_MODE_PAGE, INFORMATIONAL},
};

// bYetMoreDeviceFlags: a device of both clockings (bit 2) names the mode bit 0 selects.
constexpr std::uint8_t DT_AND_ST_CLOCKING = 0x04;
constexpr TwoWayBit CLOCKING_MODE[] = {
    {0x01, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE, Flags::ATTR_VALUE_DEVICE_FLAG_ST_CLOCKING_MODE},
};
constexpr FlagBit DT_CLOCKING[] = {{0x01, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE}};
constexpr FlagBit YET_MORE_DEVICE_FLAG_BITS[] = {
    {0x02, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_ONLY_DT_CLOCKING},
    {0x04, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING},
    {0x08, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_U320_TRANSFERS_ENABLED},
    {0x10, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_PACKETIZED_SCSI},
    {0x20, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_DOES_NOT_SUPPORT_REDUNDANT_CONTROLLERS, WARNING},
    {0x40, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_CURRENT_MODE_PAGE, WARNING},
    {0x80, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_DRIVE_WRITE_CACHE_SETTING_IS_CHANGEABLE},
};

constexpr FlagBit EVEN_MORE_DEVICE_FLAG_BITS[] = {
    {0x01, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_QAS_IS_SUPPORTED},
    {0x02, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_QAS_IS_ENABLED},
    {0x04, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_SCSI_ARBITRATION_FAIRNESS},
    {0x08, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_RERAV_REPORTS_OVERHEAT, CRITICAL},
    {0x10, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED},
    {0x40, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_NCQ_CAPABLE},
    {0x80, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_NCQ_ENABLED},
};

constexpr FlagBit EXTRA_DEVICE_FLAG_BITS[] = {
    {0x0001, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_ZONED_DEVICE},
    {0x0002, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_OVERHEATED_AT_LEAST_ONCE},
    {0x0400, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_WEAR_GAUGE_SUPPORTED},
    {0x4000, FLAG, Flags::ATTR_VALUE_DEVICE_FLAG_RAPID_PARITY_INITIALIZATION_CAPABLE},
};

// The speed rounded to the nearest hundred, half up.
std::uint32_t roundedSpeed(std::uint32_t rpm)
{
    return (rpm + 50) / 100 * 100;
}

class DriveStatusEntries {
public:
    DriveStatusEntries(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered)
        : m_structure(structure)
        , m_reply(reply)
        , m_delivered(delivered)
    {
    }

    std::uint8_t byte(std::uint32_t offset) const { return replyByte(m_reply, m_delivered, offset); }

    void identity() const
    {
        const bool stamped = byte(TARSEL_DRIVE_STAMPED) != 0;
        decorateMetaValue(m_structure, "bTarselDriveStamped",
                          metaValue(Drive::ATTR_NAME_STAMPED, stamped ? Drive::ATTR_VALUE_STAMPED_YES : Drive::ATTR_VALUE_STAMPED_NO),
                          stamped ? nullptr : WARNING);
        const std::uint8_t reason = byte(LAST_FAILURE_REASON);
        decorateMetaValue(m_structure, "bLastFailureReason",
                          metaValue(Drive::ATTR_NAME_LAST_FAILURE_REASON, Schema::PhysicalDrive::decodeLastFailureReason(reason)));
    }

    void deviceFlags() const
    {
        const std::uint8_t device = byte(DEVICE_FLAGS);
        attachFlagBits(m_structure, "bDeviceFlags", device, DEVICE_FLAG_BITS);

        const std::uint8_t more = byte(MORE_DEVICE_FLAGS);
        attachTwoWayBits(m_structure, "bMoreDeviceFlags", more, PREDICTIVE_FAILURE_SUPPORT);
        if ((more & PREDICTIVE_FAILURE_SUPPORTED) != 0) {
            attachFlagBits(m_structure, "bMoreDeviceFlags", more, SINCE_FACTORY);
            attachFlagBits(m_structure, "bMoreDeviceFlags", more, PREDICTIVE_FAILURE_ENABLED);
            attachFlagBits(m_structure, "bMoreDeviceFlags", static_cast<std::uint8_t>(~more), PREDICTIVE_FAILURE_DISABLED);
            attachFlagBits(m_structure, "bMoreDeviceFlags", more, SINCE_POWER);
        }
        if ((device & DEVICE_PRESENT) != 0) {
            attachTwoWayBits(m_structure, "bMoreDeviceFlags", more, CONNECTOR);
        }
        attachFlagBits(m_structure, "bMoreDeviceFlags", more, MORE_DEVICE_FLAG_BITS);

        const std::uint8_t yetMore = byte(YET_MORE_DEVICE_FLAGS);
        if ((yetMore & DT_AND_ST_CLOCKING) != 0) {
            attachTwoWayBits(m_structure, "bYetMoreDeviceFlags", yetMore, CLOCKING_MODE);
        } else {
            attachFlagBits(m_structure, "bYetMoreDeviceFlags", yetMore, DT_CLOCKING);
        }
        attachFlagBits(m_structure, "bYetMoreDeviceFlags", yetMore, YET_MORE_DEVICE_FLAG_BITS);

        attachFlagBits(m_structure, "bEvenMoreDeviceFlags", byte(EVEN_MORE_DEVICE_FLAGS), EVEN_MORE_DEVICE_FLAG_BITS);
    }

    void speedAndInterface() const
    {
        const std::uint32_t rpm = hostField<std::uint32_t>(m_reply, m_delivered, RPM);
        decorateMetaValue(m_structure, "dwRPM",
                          MetaValue(Common::string(Drive::ATTR_NAME_ROTATIONAL_SPEED), Core::AttributeValue(roundedSpeed(rpm))));
        PHYSICAL_DRIVE_STATUS copy{};
        std::memcpy(&copy, m_reply, std::min<std::size_t>(m_delivered, sizeof copy));
        decorateMetaValue(m_structure, "bDeviceType", metaValue(INTERFACE, Schema::PhysicalDrive::getInterface(copy)));
    }

    // The PHYs the reply counts, cut to the entries its tables hold.
    std::uint16_t phyCount() const
    {
        return std::min(hostField<std::uint16_t>(m_reply, m_delivered, PHY_COUNT), PHY_TABLE_ENTRIES);
    }

    void phyDevices() const
    {
        for (std::uint16_t phy = 0; phy < phyCount(); ++phy) {
            const std::uint8_t type = byte(PHY_CONNECTED_DEVICE_TYPE + phy);
            const MetaValue connected = metaValue(INTERFACE, Schema::PhysicalDrive::decodeInterface(type));
            attachIndexEntry(m_structure, "bPHYConnectedDeviceType", phy, nullptr, &connected);
        }
        for (std::uint16_t phy = 0; phy < phyCount(); ++phy) {
            const AttributeMap attached = makePhysicalDriveAssociation(
                littleEndianWord(m_reply, m_delivered, PHY_TO_ATTACHED_DEVICE_INDEX + 2u * phy));
            attachIndexEntry(m_structure, "wPHYToAttachedDeviceIndex", phy, &attached);
        }
    }

    void zoqSupportAndExtraFlags() const
    {
        if (const std::uint8_t support = byte(ZOQ_SUPPORT); support != 0) {
            decorateMetaValue(m_structure, "bZoqSupport",
                              metaValue(Interface::StorageMod::ArrayController::ATTR_NAME_ZOQ_SUPPORT,
                                        Schema::ArrayController::decodeZoqSupport(support)),
                              WARNING);
        }
        attachFlagBits(m_structure, "wExtraDeviceFlags", littleEndianWord(m_reply, m_delivered, EXTRA_DEVICE_FLAGS),
                       EXTRA_DEVICE_FLAG_BITS);
    }

    void linkRates() const
    {
        for (std::uint16_t phy = 0; phy < phyCount(); ++phy) {
            const std::uint8_t rate = byte(NEGOTIATED_LINK_RATES + phy);
            const MetaValue negotiated = metaValue(NEGOTIATED_LINK_RATE, Schema::Phy::decodeNegotiatedLinkRate(rate));
            attachIndexEntry(m_structure, "bNegotiatedLinkRate", phy, nullptr, &negotiated);
        }
    }

    void redundantPaths() const
    {
        if (byte(REDUNDANT_PATH_FAILURE_MAP) != 0) {
            decorateStatus(m_structure, "bRedundantPathFailureMap", CRITICAL);
        }
    }

private:
    const DumpRecord& m_structure;
    const std::uint8_t* m_reply;
    std::uint32_t m_delivered;
};

// A drive the controller cannot identify answers with its place and an error status: the
// record it moved is the drive's answer (a failed drive), not a read that failed.
bool holdsTheDrivesRecord(const std::uint8_t* reply, std::size_t size)
{
    return std::any_of(reply, reply + size, [](std::uint8_t byte) { return byte != 0; });
}

} // namespace

void dumpPhysicalDriveStatus(TOLKDevice& device, const DumpRecord& parent, const std::uint16_t& driveNumber)
{
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> command;
    command.setPhysicalDriveIndex(driveNumber);
    const DumpRecord record = dumpStructure(command, device, STRUCTURE, parent, holdsTheDrivesRecord);
    if (!record) {
        return;
    }
    const DriveStatusEntries entries(record, command.data(), command.size());
    entries.identity();
    entries.deviceFlags();
    entries.speedAndInterface();
    if (entries.phyCount() != 0) {
        entries.phyDevices();
    }
    entries.zoqSupportAndExtraFlags();
    entries.linkRates();
    entries.redundantPaths();
}

} // namespace Diagnostics
