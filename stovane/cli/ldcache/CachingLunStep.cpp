#include "cli/ldcache/CachingLunStep.h"

#include <string>

#include "cli/facade/DeviceQueries.h"
#include "cli/ldcache/CachingLunLimits.h"
#include "cli/ldcache/CachingVolumeMessages.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CLIStringMapper.h"
#include "cli/output/ErrorReporter.h"
#include "cli/output/TextWrap.h"
#include "core/AttributeValue.h"
#include "core/CapabilityFinder.h"
#include "core/DeviceOperation.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using OperationPtr = Common::shared_ptr<Core::DeviceOperation>;
using Facade::DeviceQueries::textOf;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace Capability = Interface::MAVEMod::Capability;
namespace Result = Interface::MAVEMod::OperationReturn;

constexpr const char* CREATE_CACHING_LOGICAL_DRIVE = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE;
constexpr const char QUERY[] = "?";
constexpr const char DEFAULT_KEYWORD[] = "default";
constexpr const char CANDIDATES_HEADER[] = "\nAvailable options are:\n";
constexpr const char RAID_HEADER[] = "\n\"raid\" Available options are:\n";
constexpr const char OPTION_LINE[] = "\n\t";
constexpr const char DEFAULT_MARK[] = " (default value)";
constexpr const char INDENTED_LINE[] = "\n   ";
constexpr const char UNITS_IN_MB[] = " (Units in MB)";
// The bounds the command-limit answers show.
const std::string COMMAND_LIMIT_RANGE = "\n   Max: " + std::to_string(COMMAND_LIMIT_MAXIMUM) + "\n   Min: " + std::to_string(COMMAND_LIMIT_MINIMUM);
constexpr unsigned NOTE_WIDTH = 79;
constexpr const char CACHING_NOTE[] =
    "QV VantisCache is currently enabled on this controller and certain operations are not available until QV "
    "VantisCache is disabled. These operations include, but are not limited to expansion, migration, creation, and "
    "heal array. To disable QV VantisCache, delete the QV VantisCache array on the controller.";

void fail(CachingVolumeRun& run, const std::string& message)
{
    CError::reportError(message, "", CachingVolumeMessages::ERROR_CODE);
    run.failed = true;
}

void reportIncomplete(CachingVolumeRun& run)
{
    run.facade.checkOperationReturn(Core::OperationReturn(Result::ATTR_VALUE_STATUS_FAILURE));
    run.failed = true;
}

// A data logical drive that has no caching logical drive yet.
bool isCandidate(const DevicePtr& drive)
{
    return drive->HasAttributeAndIs(LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE,
                                    LogicalDrive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA) &&
           !drive->HasAttribute(LogicalDrive::ATTR_NAME_CACHE_LUN);
}

// The controller's logical drive that datald names; without one, the candidates are
// listed: as the answer to "?", else in the error.
DevicePtr findDataLogicalDrive(CachingVolumeRun& run, const DevicePtr& controller)
{
    const std::string wanted = CMFacade::toZeroBased(run.dataLogicalDrive);
    std::string candidates = CANDIDATES_HEADER;
    const CMFacade::DeviceList drives = Facade::DeviceQueries::findBelow(
        controller, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Common::string(LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)}});
    for (const DevicePtr& drive : drives) {
        const std::string number = textOf(drive, LogicalDrive::ATTR_NAME_DRIVE_NUMBER);
        if (number == wanted) {
            return drive;
        }
        if (isCandidate(drive)) {
            candidates += OPTION_LINE + CMFacade::toOneBased(number);
        }
    }
    if (run.dataLogicalDrive == QUERY) {
        run.utils.m_printer.printLine(candidates);
        run.failed = true;
    } else {
        fail(run, std::string(CachingVolumeMessages::INVALID_PARAMETERS) + "\"datald\" " + candidates);
    }
    return DevicePtr();
}

// The RAID levels the operation offers: their listing, whether the value is one of them
// ("default" becomes the first marked as default), and the limits of each.
struct RaidOptions {
    std::string listing = RAID_HEADER;
    StorageUTILS::OptionsTable labels;
    bool matched = false;
};

RaidOptions walkRaidOptions(const CapabilityPtr& raidEntry, std::string& raidValue, CachingLunLimits& limits)
{
    RaidOptions options;
    for (auto option = raidEntry->BeginCapability(); option != raidEntry->EndCapability(); ++option) {
        const Common::string level = (*option)->GetValueFor(LogicalDrive::ATTR_NAME_RAID);
        const std::string levelText(level.c_str());
        options.listing += OPTION_LINE + std::string(getMappedString(level, Common::string()).c_str());
        if (levelText == raidValue) {
            options.labels[levelText] = levelText;
            options.matched = true;
        }
        if ((*option)->HasAttribute(Capability::ATTR_NAME_DEFAULT_VALUE)) {
            options.labels[levelText] += DEFAULT_MARK;
            if (raidValue == DEFAULT_KEYWORD) {
                raidValue = levelText;
                options.matched = true;
            }
        }
        limits.collect(levelText, *option);
    }
    return options;
}

// A command limit asked for with "?" is answered with its range; one that does not fit its
// level is refused with the same range. Either ends the command.
bool commandLimitFits(CachingVolumeRun& run, bool fits, const char* name, const std::string& typed)
{
    if (fits) {
        return true;
    }
    const std::string range = std::string("\n\"") + name + "\" Available options are:" + COMMAND_LIMIT_RANGE;
    if (typed == QUERY) {
        run.utils.m_printer.printLine(range);
    } else {
        CError::reportError(std::string(CachingVolumeMessages::INVALID_PARAMETERS) + "\"" + name + "=" + typed + "\"",
                            range + "\n", CachingVolumeMessages::ERROR_CODE);
    }
    return false;
}

bool commandLimitsFit(CachingVolumeRun& run, const CachingLunLimits& limits, const std::string& level)
{
    const bool readFits = commandLimitFits(run, limits.readLimitFits(level, run.maxReadCommands), "maxlureadcmds",
                                           run.maxReadCommands);
    const bool writeFits = commandLimitFits(run, limits.writeLimitFits(level, run.maxWriteCommands),
                                            "maxluwritecmds", run.maxWriteCommands);
    return readFits && writeFits;
}

bool raidLevelOffered(CachingVolumeRun& run, const RaidOptions& options)
{
    if (run.raid == QUERY) {
        run.utils.m_printer.printLine(options.listing);
        return false;
    }
    return !run.utils.printOptionsIfQuery(run.raid, options.matched, options.listing, run.raid, options.labels);
}

// Answers "?" with the level's range, or turns the size into blocks within it.
bool sizeFits(CachingVolumeRun& run, const CachingLunLimits& limits, const std::string& level)
{
    const std::string minimum = megabytesText(limits.minimumBlocks(level));
    const std::string maximum = megabytesText(limits.maximumBlocks(level));
    if (run.size == QUERY) {
        run.utils.m_printer.printLine(std::string("\n\"size\" Available options are:") + INDENTED_LINE + "Max: " +
                                      maximum + UNITS_IN_MB + INDENTED_LINE + "Min: " + minimum + UNITS_IN_MB);
        run.failed = true;
        return false;
    }
    const std::string typed = run.size;
    switch (resolveCachingLunSize(run.size, limits, level)) {
    case SizeCheck::FITS:
        return true;
    case SizeCheck::NOT_A_NUMBER:
        fail(run, std::string(CachingVolumeMessages::INVALID_PARAMETERS) + "\"size=" + typed + "\"");
        return false;
    case SizeCheck::OUT_OF_RANGE:
        fail(run, std::string(CachingVolumeMessages::INVALID_PARAMETERS) + "\"size\" Value must be between " + minimum +
                      " and " + maximum);
        return false;
    }
    return false;
}

void setArgument(const OperationPtr& operation, const char* name, const std::string& value)
{
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::Attribute(name, Core::AttributeValue(Common::string(value.c_str())))));
}

void createCachingLogicalDrive(CachingVolumeRun& run, const DevicePtr& dataDrive, const OperationPtr& operation,
                               const std::string& raidValue)
{
    setArgument(operation, LogicalDrive::ATTR_NAME_RAID, raidValue);
    setArgument(operation, LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, run.size);
    setArgument(operation, LogicalDrive::ATTR_NAME_MAX_LU_WRITE_COMMANDS, run.maxWriteCommands);
    setArgument(operation, LogicalDrive::ATTR_NAME_MAX_LU_READ_COMMANDS, run.maxReadCommands);
    const Core::OperationReturn result = dataDrive->PerformOperation(operation);
    if (!result.IsSuccess()) {
        run.facade.checkOperationReturn(result);
        run.failed = true;
        return;
    }
    run.utils.m_printer.printPadded("\n" + wrapText(CACHING_NOTE, "", NOTE_WIDTH) + "\n\n", 0);
}

} // namespace

void runCachingLunStep(CachingVolumeRun& run)
{
    const DevicePtr controller = run.facade.getController(run.cachingArray);
    if (!controller) {
        reportIncomplete(run);
        return;
    }
    Core::Device::ReenumeratePredicate predicate;
    controller->Reenumerate(predicate);
    const DevicePtr dataDrive = findDataLogicalDrive(run, controller);
    if (!dataDrive) {
        return;
    }
    if (!dataDrive->HasOperation(CREATE_CACHING_LOGICAL_DRIVE)) {
        CError::reportUnsupportedOperation(dataDrive, CREATE_CACHING_LOGICAL_DRIVE);
        run.failed = true;
        return;
    }
    const OperationPtr operation = dataDrive->GetOperation(CREATE_CACHING_LOGICAL_DRIVE);
    Core::CapabilityFinder finder(operation->GetCapability(dataDrive));
    finder.AddCriterion(Core::Attribute(Capability::ATTR_NAME_ATTRIBUTE_NAME,
                                        Core::AttributeValue(Common::string(LogicalDrive::ATTR_NAME_RAID))));
    const CapabilityPtr raidEntry = finder.Find();
    if (!raidEntry) {
        // Without RAID levels nothing can be chosen or created.
        reportIncomplete(run);
        return;
    }
    std::string raidValue = run.facade.mapParameterValue(LogicalDrive::ATTR_NAME_RAID, run.raid);
    CachingLunLimits limits;
    const RaidOptions options = walkRaidOptions(raidEntry, raidValue, limits);
    const bool limitsFit = commandLimitsFit(run, limits, raidValue);
    const bool raidOffered = raidLevelOffered(run, options);
    if (!limitsFit || !raidOffered) {
        run.failed = true;
        return;
    }
    if (!sizeFits(run, limits, raidValue)) {
        return;
    }
    createCachingLogicalDrive(run, dataDrive, operation, raidValue);
}
