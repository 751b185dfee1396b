/*
 * Builds the status text of a logical drive, adding a progress figure while the drive is expanding
 * or recovering. The raw status value picks the wording, and the display-text lookups turn names
 * and values into words.
 */
#include "cli/show/LogicalDriveStatusText.h"

#include "cli/output/CLIStringMapper.h"
#include "core/Device.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/ShowViewNames.h"
#include "interface/StorageModNames.h"

namespace {

namespace LogicalDrive = Interface::StorageMod::LogicalDrive;

constexpr char PROGRESS_SEPARATOR[] = ", ";
constexpr char PROGRESS_SUFFIX[] = " complete";

std::string displayValueOf(const Common::shared_ptr<Core::Device>& drive, const char* name)
{
    return getDisplayValue(name, drive->GetValueFor(name), Common::string()).c_str();
}

// Opens with the separator so that it can be appended directly to a status: a percentage displayed
// as 42% gives ", 42% complete".
std::string progressText(const Common::shared_ptr<Core::Device>& drive, const char* percentName)
{
    return PROGRESS_SEPARATOR + displayValueOf(drive, percentName) + PROGRESS_SUFFIX;
}

} // namespace

std::string logicalDriveStatusText(const Common::shared_ptr<Core::Device>& logicalDrive, bool eraseStatusWhileErasing)
{
    const Common::string status = logicalDrive->GetValueFor(LogicalDrive::ATTR_NAME_STATUS);
    if (status == LogicalDrive::ATTR_VALUE_STATUS_EXPANDING) {
        // An expanding drive is shown with the text of the transforming status, so its own display
        // text is not looked up.
        const std::string transforming =
            getMappedString(LogicalDrive::ATTR_VALUE_STATUS_TRANSFORMING, Common::string()).c_str();
        return transforming + progressText(logicalDrive, LogicalDrive::ATTR_NAME_EXPAND_PERCENT_COMPLETE);
    }
    // An erase whose progress the controller's report did not give shows the status of the
    // drive's own record.
    const bool erasing = eraseStatusWhileErasing && status == LogicalDrive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS &&
                         logicalDrive->HasAttribute(LogicalDrive::ATTR_NAME_ERASE_STATUS);
    // The erase status replaces the plain one when the caller asks for it, an erase is in progress
    // and the attribute exists. If any of these fails, the ordinary status is shown.
    const std::string text = displayValueOf(logicalDrive, erasing ? LogicalDrive::ATTR_NAME_ERASE_STATUS
                                                                  : LogicalDrive::ATTR_NAME_STATUS);
    if (status == LogicalDrive::ATTR_VALUE_STATUS_RECOVERING) {
        return text + progressText(logicalDrive, LogicalDrive::ATTR_NAME_REBUILD_PERCENT_COMPLETE);
    }
    return text;
}
