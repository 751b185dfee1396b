/*
 * Collects the diagnostics of one physical drive behind a controller: its status, wear, monitoring
 * statistics, error log and SCSI pages. The owning controller is settled first, because its SAS
 * features decide both the address used in the commands and which of them are sent. The monitoring
 * and error log reads go through readAndPublish, which turns a command into a structure record or
 * an error record and, for one particular refusal, both. A failed read does not stop the ones
 * after it.
 */
#include "diagnostics/collection/PhysicalDriveVisit.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkNamedCommands.h"
#include "commands/TolkTraits.h"
#include "diagnostics/ControllerStatusDumps.h"
#include "diagnostics/DumpSSDWearGauge.h"
#include "diagnostics/ModeSensePagesDump.h"
#include "diagnostics/PhysicalDriveStatusDump.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/VitalProductDataDumps.h"
#include "diagnostics/collection/ScsiPagesAllowed.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/LogicalDriveDiagnosticNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"
#include "schema/SASControllerFeatures.h"
#include "transport/ConcreteSCSIDevice.h"

#include <cstdint>

namespace Diagnostics {

namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Drive = Interface::StorageMod::PhysicalDrive;

constexpr char MNP_STATISTICS[] = "SENSE_MNP_STATISTICS";
constexpr char MNP_PARAMETER_CONTROL[] = "MNP_PARAMETER_CONTROL";
constexpr char SERIAL_ERROR_LOG[] = "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG";
constexpr char PARALLEL_ERROR_LOG[] = "PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG";
// Without the SAS features a controller numbers its physical drives from 128.
constexpr std::uint16_t LEGACY_DRIVE_ADDRESS_BASE = 0x80;
// Zero, so ORing it into the address word leaves that word as it was.
constexpr std::uint8_t PARAMETER_SELECTOR = 0;

// The refusal after which a monitoring read still leaves the controller's cached data.
constexpr std::uint32_t CHECK_CONDITION = 2;
// The sense key and the two codes below count just in combination, together with the check
// condition status; leftCachedData requires all four to match.
constexpr std::uint32_t ILLEGAL_REQUEST = 5;
constexpr std::uint32_t CACHED_DATA_ASC = 0x3A;
constexpr std::uint32_t CACHED_DATA_ASCQ = 0x00;

// How a read is published: under its name with its variation, on failure with the error
// variation and, when `cached` is not null, the buffer with that variation after the
// cached-data refusal.
struct Publication {
    // Names both the structure record and the member published below it, and the error record when
    // the read fails.
    const char* structure;
    // Null where the structure is read in a single form and needs no telling apart.
    const char* variation;
    const char* errorVariation;
    const char* cached;
};

// Looks at the status and sense data left by the last read, so it has meaning after a failed one.
template <class Command>
bool leftCachedData(const Command& command)
{
    return command.getSCSIStatus() == CHECK_CONDITION && command.getSenseKey() == ILLEGAL_REQUEST &&
           command.getASC() == CACHED_DATA_ASC && command.getASCQ() == CACHED_DATA_ASCQ;
}

// A good read gives the structure record alone. A failed read gives an error record, followed by a
// structure record from the same buffer if the refusal says that cached data was left and the
// caller named a variation for it.
template <class Command>
void readAndPublish(Command& command, TOLKDevice& device, const DumpRecord& record, const Publication& publication)
{
    if (readWholeStructure(command, device)) {
        const DumpRecord structure = appendStructureRecord(record, publication.structure, publication.variation);
        publishStructureMember(publication.structure, command.data(), command.size(), structure);
        return;
    }
    Operations::publishCommandError(command, publication.structure, record, publication.errorVariation);
    // The null test keeps the error logs, which pass no cached variation, from publishing a buffer
    // after a failure.
    if (publication.cached != nullptr && leftCachedData(command)) {
        const DumpRecord structure = appendStructureRecord(record, publication.structure, publication.cached);
        publishStructureMember(publication.structure, command.data(), command.size(), structure);
    }
}

bool isSolidState(const Core::Device& drive)
{
    const Common::string interface = drive.GetValueFor(Drive::ATTR_NAME_INTERFACE);
    return interface == Drive::ATTR_VALUE_INTERFACE_SAS_SSD || interface == Drive::ATTR_VALUE_INTERFACE_SATA_SSD;
}

} // namespace

void collectPhysicalDrive(Schema::PhysicalDrive& drive, const DumpRecord& record)
{
    auto& access = static_cast<TOLKForwardDevice&>(drive);
    // A drive without a parent has a null owner, which is passed on to the feature and page checks
    // below.
    const Common::shared_ptr<Core::Device> owner =
        drive.HasParent() ? Schema::findOwningController(drive.GetParent()) : Common::shared_ptr<Core::Device>();
    const bool sas = Schema::hasSASControllerFeatures(owner);
    // Device number 3 is addressed as 3 with the SAS features and as 0x83, or 131, without them.
    // The sum is an int, hence the cast.
    const auto address = static_cast<std::uint16_t>(drive.getDeviceNumber() + (sas ? 0 : LEGACY_DRIVE_ADDRESS_BASE));

    dumpPhysicalDriveStatus(access, record, address);
    if (isSolidState(drive)) {
        dumpSSDWearGauge(drive, record);
    }
    // Both statistics reads publish under the same structure name, so the variation is what tells
    // since factory from since reset, in the error records too.
    SenseMNPStatistics sinceFactory(address, MNPStatistics::SINCE_FACTORY, MNPStatistics::SENSE);
    readAndPublish(sinceFactory, access, record,
                   {MNP_STATISTICS, Records::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY,
                    Records::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY, Records::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED});
    SenseMNPStatistics sinceReset(address, MNPStatistics::SINCE_RESET, MNPStatistics::SENSE);
    readAndPublish(sinceReset, access, record,
                   {MNP_STATISTICS, Records::ATTR_VALUE_VARIATION_MNP_SINCE_RESET,
                    Records::ATTR_VALUE_VARIATION_MNP_SINCE_RESET, Records::ATTR_VALUE_VARIATION_MNP_SINCE_RESET_CACHED});
    // The violations and the parameter control are asked for just on controllers without the SAS
    // features.
    if (!sas) {
        dumpSenseMNPViolations(access, record);
        MNPParameterControl parameters(address);
        parameters.setAddressWord(parameters.getAddressWord() | PARAMETER_SELECTOR);
        readAndPublish(parameters, access, record,
                       {MNP_PARAMETER_CONTROL, nullptr, nullptr, Records::ATTR_VALUE_VARIATION_MNP_PARAMETER_CONTROL_CACHED});
    }
    if (sas) {
        SensePhysicalDriveCommand<GetSerialSCSIPhysicalDriveErrorLogTrait, false> log;
        // This command is built without an address, so the drive has to be set before the read,
        // here and in the parallel case.
        log.setPhysicalDriveIndex(address);
        readAndPublish(log, access, record, {SERIAL_ERROR_LOG, nullptr, nullptr, nullptr});
    } else {
        SensePhysicalDriveCommand<GetParallelSCSIPhysicalDriveErrorLogTrait, false> log;
        log.setPhysicalDriveIndex(address);
        readAndPublish(log, access, record, {PARALLEL_ERROR_LOG, nullptr, nullptr, nullptr});
    }
    // These pages are asked of the drive through its SCSI view rather than by controller address,
    // so the owner must allow it first.
    if (scsiPagesAllowed(owner)) {
        auto& scsi = static_cast<ConcreteSCSIDevice&>(drive);
        dumpModeSense10Pages(scsi, record);
        dumpVPDPage80(scsi, record);
        dumpVPDPage83(scsi, record);
    }
}

} // namespace Diagnostics
