/*
 * Reads a tape drive's diagnostics through the drive object itself, addressing the first two reads
 * by a number worked out from its device number. The owning controller is looked up once and used
 * twice: to choose the numbering and to decide whether the two inquiry pages may be read. The
 * steps share one parent record and no outcome is checked between them, so they run independently.
 */
#include "diagnostics/collection/TapeDriveVisit.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "diagnostics/PhysicalDriveStatusDump.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/VitalProductDataDumps.h"
#include "diagnostics/collection/ScsiPagesAllowed.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "schema/OwningController.h"
#include "schema/SASControllerFeatures.h"

#include <cstdint>

namespace Diagnostics {

namespace {

constexpr char SPECIAL_INQUIRY[] = "PASS_THROUGH_SPECIAL_INQUIRY";
// Without the SAS features a controller numbers its drives from 128.
constexpr std::uint16_t LEGACY_DRIVE_ADDRESS_BASE = 0x80;

void dumpSpecialInquiry(TOLKDevice& access, const DumpRecord& record, std::uint16_t driveNumber)
{
    SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> inquiry;
    inquiry.setPhysicalDriveIndex(driveNumber);
    if (!readWholeStructure(inquiry, access)) {
        Operations::publishCommandError(inquiry, SPECIAL_INQUIRY, record, nullptr);
        return;
    }
    // Appended only after the read succeeded, so a failed inquiry leaves its error record and no
    // empty structure.
    const DumpRecord structure = appendStructureRecord(record, SPECIAL_INQUIRY);
    publishStructureMember(SPECIAL_INQUIRY, inquiry.data(), inquiry.size(), structure);
}

} // namespace

void collectTapeDrive(Schema::TapeDrive& drive, const DumpRecord& record)
{
    auto& access = static_cast<TOLKForwardDevice&>(drive);
    const Common::shared_ptr<Core::Device> owner =
        drive.HasParent() ? Schema::findOwningController(drive.GetParent()) : Common::shared_ptr<Core::Device>();
    // Device number 3 stays 3 with the SAS features and becomes 131 (0x83) without them. A drive
    // without a parent has a null owner here and in the page test below.
    const auto driveNumber = static_cast<std::uint16_t>(
        drive.getDeviceNumber() + (Schema::hasSASControllerFeatures(owner) ? 0 : LEGACY_DRIVE_ADDRESS_BASE));
    dumpPhysicalDriveStatus(access, record, driveNumber);
    dumpSpecialInquiry(access, record, driveNumber);
    if (scsiPagesAllowed(owner)) {
        auto& scsi = static_cast<ConcreteSCSIDevice&>(drive);
        dumpVPDPage80(scsi, record);
        dumpVPDPage83(scsi, record);
    }
}

} // namespace Diagnostics
