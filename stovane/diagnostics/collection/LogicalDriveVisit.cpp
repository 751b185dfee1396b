/*
 * Gathers the diagnostics of one logical drive by issuing its commands in turn and passing the
 * replies to their decoders. LogicalDriveCollection carries the state of one visit, above all the
 * drive sets, which the configuration step fills and the status and mirror pair steps read. A
 * command without a structure record skips its own decoding and the visit goes on. The owning
 * controller, looked up once on construction, decides whether the mirror pairs and the volume
 * profile are asked for.
 */
#include "diagnostics/collection/LogicalDriveVisit.h"

#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/PerDriveFlags.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/VitalProductDataDumps.h"
#include "diagnostics/collection/LogicalDriveConfigDecoding.h"
#include "diagnostics/collection/LogicalDriveStatusDecoding.h"
#include "diagnostics/collection/MirrorPairDecoding.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "schema/OwningController.h"
#include "transport/ConcreteSCSIDevice.h"

#include <cstdint>

namespace Diagnostics {

namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Volume = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

// Byte offset into the identify reply; bit 0 of that byte is the flag.
constexpr std::uint32_t BIOS_DISABLE_FLAG = 24;

// The RAID levels whose drives the mirror-pair table pairs or groups.
constexpr const char* MIRROR_PAIR_LEVELS[] = {
    Volume::ATTR_VALUE_RAID_1,    Volume::ATTR_VALUE_RAID_10, Volume::ATTR_VALUE_RAID_1ADM,
    Volume::ATTR_VALUE_RAID_10ADM, Volume::ATTR_VALUE_RAID_50, Volume::ATTR_VALUE_RAID_60,
};

// The controller models that keep a volume profile.
constexpr const char* VOLUME_PROFILE_MODELS[] = {
    Controller::ATTR_VALUE_CONTROLLER_NAME_SOVRIN,
    Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_CL,
};

// The trait picks the command and its default reply size. Each step builds a fresh command, so no
// reply buffer is shared between steps.
template <class Trait>
SenseLogicalDriveCommand<Trait> commandFor(std::uint16_t number)
{
    SenseLogicalDriveCommand<Trait> command(Trait::DEFAULT_SIZE);
    command.setLogicalDriveNumber(number);
    return command;
}

// One visit's state: the drive, its controllers and the drive sets its configuration gives.
class LogicalDriveCollection {
public:
    // Without an owner the array controller lookup is skipped and m_controller stays null, which
    // wantsMirrorPairs and keepsVolumeProfile both take as a no.
    LogicalDriveCollection(Schema::LogicalDrive& drive, const DumpRecord& record)
        : m_drive(drive), m_access(drive), m_record(record), m_self(drive.GetSharedPtr()),
          m_owner(Schema::findOwningController(m_self)),
          m_controller(m_owner ? Schema::findArrayController(m_owner) : Common::shared_ptr<Core::Device>()),
          m_number(drive.getDriveNumber())
    {
    }

    void run()
    {
        identify();
        // Must run before status and mirrorPairs: both use m_sets, and with empty sets they would
        // leave out the entries of the configured drives.
        configuration();
        status();
        if (wantsMirrorPairs()) {
            mirrorPairs();
        }
        if (keepsVolumeProfile()) {
            volumeProfile();
        }
        // An unchecked downcast: the drive must really be a ConcreteSCSIDevice. The inquiry pages
        // are read through this view, not through m_access.
        auto& scsi = static_cast<ConcreteSCSIDevice&>(m_drive);
        dumpVPDPage80(scsi, m_record);
        dumpVPDPage83(scsi, m_record);
    }

private:
    void identify()
    {
        auto command = commandFor<IdentifyLogicalDriveTrait>(m_number);
        const DumpRecord structure = dumpStructure(command, m_access, "IDENTIFY_LOGICAL_DRIVE", m_record);
        if (!structure) {
            return;
        }
        // The flag is inverted, a set bit meaning that boot support is off. Byte 0x01 publishes
        // disabled as informational; byte 0x00 publishes enabled with no severity. The other bits
        // are masked away.
        const bool disabled = (command.data()[BIOS_DISABLE_FLAG] & 1U) != 0;
        const DumpRecord entry =
            makeBitEntry(0,
                         metaValue(Volume::ATTR_NAME_BOOT_SUPPORT, disabled ? Volume::ATTR_VALUE_BOOT_SUPPORT_DISABLED
                                                                            : Volume::ATTR_VALUE_BOOT_SUPPORT_ENABLED),
                         disabled ? Records::ATTR_VALUE_STATUS_INFORMATIONAL : nullptr);
        findStructureMember(structure, "bBIOSDisableFlag")->PublishAttributeComposite(entry);
    }

    void configuration()
    {
        auto command = commandFor<SenseLogicalDriveConfigurationTrait>(m_number);
        const DumpRecord structure = dumpStructure(command, m_access, "LOGICAL_DRIVE_CONFIG", m_record);
        if (structure) {
            // Assigned just when the configuration was read; otherwise m_sets keeps its empty
            // defaults.
            m_sets = decorateLogicalDriveConfig(structure, command.data(), command.size(), maximumDrives(), m_self);
        }
    }

    void status()
    {
        auto command = commandFor<SenseLogicalDriveStatusTrait>(m_number);
        const DumpRecord structure = dumpStructure(command, m_access, "LOGICAL_DRIVE_STATUS", m_record);
        if (structure) {
            // The braces fill LogicalDriveStatusContext in field order, deviceNumberBase giving
            // the offset taken from the rebuilding bytes. The temporary lives until the call
            // returns, long enough for the pass that refers to it.
            decorateLogicalDriveStatus(structure, command.data(), command.size(),
                                       {m_self, m_sets, deviceNumberBase(m_owner), maximumDrives()});
        }
    }

    // Relies on wantsMirrorPairs having found the RAID attribute, whose value tells the decoder
    // how to read the table.
    void mirrorPairs()
    {
        auto command = commandFor<MirrorDrivePairInfoTrait>(m_number);
        const DumpRecord structure = dumpStructure(command, m_access, "MIRROR_DRIVE_PAIR_INFO", m_record);
        if (structure) {
            decorateMirrorDrivePairs(structure, command.data(), command.size(), maximumDrives(),
                                     m_drive.GetValueFor(Volume::ATTR_NAME_RAID), m_sets);
        }
    }

    // The returned record is dropped, since this structure gets no decoration.
    void volumeProfile()
    {
        auto command = commandFor<ReadVolumeProfileDataTrait>(m_number);
        dumpStructure(command, m_access, "VOLUME_PROFILE_DATA_TOTAL", m_record);
    }

    bool wantsMirrorPairs() const
    {
        // The cast gives null both for a missing controller and for one of another type, so a
        // single test covers the two. The RAID attribute is checked here before its value is read
        // below.
        const auto* controller = dynamic_cast<const Schema::ArrayController*>(m_controller.get());
        if (controller == nullptr || controller->isMirrorDrivePairInfoSupported() == 0 ||
            !m_drive.HasAttribute(Volume::ATTR_NAME_RAID)) {
            return false;
        }
        const Common::string level = m_drive.GetValueFor(Volume::ATTR_NAME_RAID);
        for (const char* candidate : MIRROR_PAIR_LEVELS) {
            if (level == candidate) {
                return true;
            }
        }
        return false;
    }

    // Goes by the controller's published name alone, which must equal a listed model exactly;
    // unlike wantsMirrorPairs it asks for no controller type.
    bool keepsVolumeProfile() const
    {
        if (!m_controller) {
            return false;
        }
        const Common::string model = m_controller->GetValueFor(Controller::ATTR_NAME_CONTROLLER_NAME);
        for (const char* candidate : VOLUME_PROFILE_MODELS) {
            if (model == candidate) {
                return true;
            }
        }
        return false;
    }

    // The physical-drive limit of the drive's controller, asked afresh for each use.
    std::uint16_t maximumDrives() { return m_access.getMaxPhysicalDrives(); }

    Schema::LogicalDrive& m_drive;
    TOLKForwardDevice& m_access;
    const DumpRecord& m_record;
    // The order of these three matters, because m_owner is initialized from m_self and
    // m_controller from m_owner.
    Common::shared_ptr<Core::Device> m_self;
    Common::shared_ptr<Core::Device> m_owner;
    Common::shared_ptr<Core::Device> m_controller;
    std::uint16_t m_number;
    LogicalDriveDriveSets m_sets;
};

} // namespace

void collectLogicalDrive(Schema::LogicalDrive& drive, const DumpRecord& record)
{
    LogicalDriveCollection(drive, record).run();
}

} // namespace Diagnostics
