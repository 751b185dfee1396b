/*
 * Prints the paths that lead to a drive as one block of text. showMultiDomainPaths sorts the
 * records of the drive's path list into active and redundant text, pathLine turns a record into a
 * line, and locationPart supplies its port, box and bay. Nothing is printed when the drive has no
 * path list or the list is empty.
 */
#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewNames.h"
#include "cli/show/DriveViewSupport.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Drive = Interface::StorageMod::PhysicalDrive;

using namespace DriveViewSupport;

// The line break comes first, so a path can be appended straight to its heading or to the path
// before it; the last line is ended by printLine.
constexpr const char PATH_INDENT[] = "\n            ";
constexpr const char HEADING_INDENT[] = "         ";
constexpr const char ACTIVE_HEADING[] = "Active Path:";
constexpr const char REDUNDANT_HEADING[] = "Redundant Path(s):";
constexpr const char FAILURE_SEPARATOR[] = " - ";

// "<display text of the key>: <value> " when the record has the key.
std::string locationPart(const PathRecord& record, const char* key)
{
    if (record.find(Common::string(key)) == record.end()) {
        return std::string();
    }
    return keyLabel(key) + entryText(record, key) + " ";
}

std::string pathLine(const PathRecord& record)
{
    // Port 1I, box 1 and bay 4 come out in that order, with a blank after each value; a key the
    // record lacks adds nothing, not even its label.
    std::string line = PATH_INDENT + locationPart(record, Drive::ATTR_NAME_PORT) +
                       locationPart(record, Drive::ATTR_NAME_BOX) + locationPart(record, Drive::ATTR_NAME_BAY);
    const char* failure = DriveViewNames::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE;
    if (entryText(record, DriveViewNames::ATTR_NAME_MULTI_DOMAIN_STATUS) == failure) {
        line += FAILURE_SEPARATOR + (" " + mappedText(failure));
    }
    return line;
}

} // namespace

// Active paths come first, under one heading, then the redundant ones; each group keeps the
// order of the drive's list.
void CShowOp::showMultiDomainPaths(DevicePtr drive)
{
    if (!hasAttribute(drive, DriveViewNames::ATTR_NAME_MULTI_DOMAIN_PATHS)) {
        return;
    }
    const Core::AttributeValue value = drive->GetValue(Common::string(DriveViewNames::ATTR_NAME_MULTI_DOMAIN_PATHS));
    const PathList* paths = value.GetAs<PathList>();
    std::string active;
    std::string redundant;
    for (const Core::AttributeValue& element : paths != nullptr ? *paths : PathList()) {
        const PathRecord* held = element.GetAs<PathRecord>();
        // An element that does not hold a record is replaced by an empty one, so the lookups below
        // need no null check.
        const PathRecord record = held != nullptr ? *held : PathRecord();
        const bool isActive =
            entryText(record, DriveViewNames::ATTR_NAME_IS_PATH_ACTIVE) == DriveViewNames::ATTR_VALUE_IS_PATH_ACTIVE_TRUE;
        (isActive ? active : redundant) += pathLine(record);
    }
    std::string block;
    if (!active.empty()) {
        block = HEADING_INDENT + (ACTIVE_HEADING + active);
    }
    if (!redundant.empty()) {
        // The line break is needed only after an active group; without one the redundant heading
        // opens the block.
        block += (block.empty() ? "" : "\n") + (HEADING_INDENT + (REDUNDANT_HEADING + redundant));
    }
    if (!block.empty()) {
        m_printer.printLine(block);
    }
}
