/*
 * Reports the solid-state drives of a controller, or totals over several controllers. showSSDInfo
 * refreshes the controller, counts its drives and then either prints the counts and the drives or,
 * in summary mode, adds the counts to the object's totals. showSSDInfoSummary prints those totals
 * and sets them back to zero, so it has to be called after the last controller has been added.
 */
#include "cli/show/CShowOp.h"

#include <vector>

#include "cli/facade/DeviceQueries.h"
#include "cli/options/StorageUTILS.h"
#include "cli/show/DriveViewNames.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Names = DriveViewNames;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr const char COUNT_INDENT[] = "   ";
constexpr const char WEAROUT_LABEL[] = "Total Solid State Drives with Wearout Status: ";
constexpr const char VANTIS_LABEL[] = "Total Vantis Solid State Drives: ";
constexpr const char NON_VANTIS_LABEL[] = "Total Non Vantis Solid State Drives: ";
constexpr const char SATA_LABEL[] = "Total Solid State SATA Drives: ";
constexpr const char SAS_LABEL[] = "Total Solid State SAS Drives: ";
constexpr const char TOTAL_LABEL[] = "Total Solid State Drives: ";

// The solid-state drives of one controller and their counts.
struct SolidStateCounts {
    // A counted drive adds one to either vantis or nonVantis and one to either sas or sata, so the
    // two pairs have the same sum. The wearout count is a subset of vantis.
    std::int32_t vantis = 0;
    std::int32_t nonVantis = 0;
    std::int32_t sas = 0;
    std::int32_t sata = 0;
    std::int32_t wearout = 0;
    DeviceHandleList drives;
};

bool isSas(const DevicePtr& drive)
{
    return hasValue(drive, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS_SSD);
}

bool isSata(const DevicePtr& drive)
{
    return hasValue(drive, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD);
}

// The drives of an array controller count their wear-out trips; those of a non-array
// controller are counted apart and their trips are not looked at.
SolidStateCounts countSolidStateDrives(const DevicePtr& controller)
{
    SolidStateCounts counts;
    const bool arrayController = isOfType(controller, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const bool nonArrayController =
        isOfType(controller, StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER);
    // Any other device yields zero counts and no drives, so its report consists of the wearout
    // line with 0 and the blank lines.
    if (!arrayController && !nonArrayController) {
        return counts;
    }
    // The two kinds of controller hold drives of different types, and one search covers one type;
    // the wrong type would find nothing.
    const char* driveType = arrayController ? Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE
                                            : StorageMod::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE;
    for (const DevicePtr& drive : findBelow(controller, {{ATTR_NAME_TYPE, driveType}})) {
        // Drives with another interface are dropped here, before any count changes. An array
        // controller with three SAS and one SATA solid-state drives and two other drives gives
        // vantis 4, sas 3, sata 1 and a list of four.
        if (!isSas(drive) && !isSata(drive)) {
            continue;
        }
        (arrayController ? counts.vantis : counts.nonVantis) += 1;
        if (arrayController && hasValue(drive, Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT,
                                        Names::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE)) {
            counts.wearout += 1;
        }
        (isSas(drive) ? counts.sas : counts.sata) += 1;
        counts.drives.push_back(drive);
    }
    return counts;
}

} // namespace

// The controller's subtree is refreshed first, in summary mode too.
void CShowOp::showSSDInfo(DevicePtr controller)
{
    ApplicationReenumeratePredicate predicate(Common::YUDCommon::sm_SEPDefaultDiscoveryDisabled);
    // Counting walks the tree below the controller, so the refresh has to come before it for the
    // counts to match the devices present.
    ReenumerateDevice(controller, false, predicate);
    SolidStateCounts counts = countSolidStateDrives(controller);
    // Summary mode prints nothing here; the drive list that was gathered is dropped and only the
    // numbers live on in the members.
    if (m_bSSDInfoSummary) {
        m_numSSDs_summary += counts.vantis;
        m_totalNonVTSSDs_summary += counts.nonVantis;
        m_totalSSDSAS_summary += counts.sas;
        m_totalSSDSATA_summary += counts.sata;
        m_numSSDWearout_summary += counts.wearout;
        return;
    }
    printSSDCount(WEAROUT_LABEL, counts.wearout);
    const std::pair<const char*, std::int32_t> countLines[] = {{VANTIS_LABEL, counts.vantis},
                                                               {NON_VANTIS_LABEL, counts.nonVantis},
                                                               {SATA_LABEL, counts.sata},
                                                               {SAS_LABEL, counts.sas},
                                                               {TOTAL_LABEL, counts.sata + counts.sas}};
    for (const auto& [label, count] : countLines) {
        // Zero counts are left out, but the wearout line above is printed in any case. With four
        // drives, all on an array controller, the Non Vantis line is missing and the total reads
        // 4.
        if (count != 0) {
            printSSDCount(label, count);
        }
    }
    m_printer.printLine("");
    StorageUTILS(nullptr, false, false).sortDevices(counts.drives, false);
    for (const DevicePtr& drive : counts.drives) {
        // The list comes from a single controller and so holds one type, but the type is tested
        // per drive because the two kinds have separate views.
        if (isOfType(drive, StorageMod::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE)) {
            showNonVantisPhysicalDrive(drive);
        } else {
            showPhysicalDrive(drive, true);
        }
    }
    m_printer.printLine("");
}

// Unlike the report for one controller, this prints zero counts too, so the summary has the same
// six lines each time.
void CShowOp::showSSDInfoSummary()
{
    printSSDCount(WEAROUT_LABEL, m_numSSDWearout_summary);
    printSSDCount(VANTIS_LABEL, m_numSSDs_summary);
    printSSDCount(NON_VANTIS_LABEL, m_totalNonVTSSDs_summary);
    printSSDCount(SATA_LABEL, m_totalSSDSATA_summary);
    printSSDCount(SAS_LABEL, m_totalSSDSAS_summary);
    printSSDCount(TOTAL_LABEL, m_totalSSDSATA_summary + m_totalSSDSAS_summary);
    m_printer.printLine("");
    // Without this a second summary from the same object would add its drives to the totals
    // already printed.
    resetSSDInfoSummary();
}

void CShowOp::resetSSDInfoSummary()
{
    m_numSSDs_summary = 0;
    m_numSSDWearout_summary = 0;
    m_totalNonVTSSDs_summary = 0;
    m_totalSSDSAS_summary = 0;
    m_totalSSDSATA_summary = 0;
}

void CShowOp::printSSDCount(const char* label, std::int32_t count) const
{
    // The inner sum makes a string first; two plain character pointers could not be added.
    m_printer.printLine(COUNT_INDENT + (label + std::to_string(count)));
}
