#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/show/DriveViewSupport.h"
#include "cli/show/UnreadInformationView.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DriveViewSupport::keyLabel;
using DriveViewSupport::mappedText;
using namespace Facade::DeviceQueries;
namespace Array = Interface::StorageMod::Array;

constexpr char NOTE_INDENT[] = "      ";
constexpr char FAILED_DRIVE_NOTE[] = "One of the drives on this array have failed or has been removed.\n\n";

// The notes that an array's status calls for, in the order they are tested.
struct StatusNote {
    const char* status;
    const char* text;
};

constexpr StatusNote STATUS_NOTES[] = {
    {Array::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL,
     "A spare drive assigned to this array is too small. Any spare assigned\n"
     "      to the array must be at least as large as the smallest data drive in the\n"
     "      array.  Some operations on the array will not be available until the\n"
     "      spare drive is replaced.\n\n"},
    {Array::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS, "The logical drives on this array are not contiguous.\n\n"},
    {Array::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE,
     "There is a drive currently being erased on this array. In order to\n"
     "       revert the status of the array back to OK, the erasing drive must be\n"
     "      reenabled.\n\n"},
    {Array::ATTR_VALUE_STATUS_FAILED, FAILED_DRIVE_NOTE},
    {Array::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE, FAILED_DRIVE_NOTE},
};

const char* statusNote(const DevicePtr& array)
{
    const Common::string status = valueOf(array, Array::ATTR_NAME_STATUS);
    if (status == Array::ATTR_VALUE_STATUS_OK) {
        return nullptr;
    }
    for (const StatusNote& note : STATUS_NOTES) {
        if (status == note.status) {
            return note.text;
        }
    }
    return nullptr;
}

} // namespace

void CShowOp::showArray(DevicePtr array)
{
    if (m_bConfigTree && !m_bArrayBlankLineDone) {
        m_printer.printLine("");
        m_bArrayBlankLineDone = true;
    }
    const std::string lastHeading = m_sLastHeader;
    printHeadingIfChanged(array);
    if (m_sLastHeader != lastHeading) {
        m_printer.printLine("");
    }
    const bool cache = hasValue(array, Array::ATTR_NAME_ARRAY_TYPE, Array::ATTR_VALUE_ARRAY_TYPE_CACHE);
    const char* label = Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL;
    if (m_bDetail) {
        printAttributeLine(array, label, cache ? keyLabel(Array::ATTR_VALUE_ARRAY_TYPE_CACHE) : "Array: ", "\n", 1, 0);
        printAttributePieces(array, {{Array::ATTR_NAME_INTERFACE, "Interface Type: ", "\n", 2, 0},
                                     {Array::ATTR_NAME_FREE_BLOCKS, "Unused Space: ", "\n", 2, 0},
                                     {Array::ATTR_NAME_STATUS, "Status: ", "\n", 2, 0},
                                     {Array::ATTR_NAME_MULTI_DOMAIN_STATUS, "MultiDomain Status: ", "\n", 2, 0},
                                     {Array::ATTR_NAME_ARRAY_TYPE, "Array Type: ", "\n", 2, 0}});
        printUnreadArrayType(m_printer, array);
        if (array->HasAssociation(Array::ASSOCIATION_SPARE_DRIVE)) {
            printAttributeLine(array, Array::ATTR_NAME_SPARE_REBUILD_MODE, keyLabel(Array::ATTR_NAME_SPARE_REBUILD_MODE),
                               "\n", 2, 0);
        }
        printAttributeLine(array, Array::ATTR_NAME_ACCELERATION_MODE, keyLabel(Array::ATTR_NAME_ACCELERATION_MODE),
                           "\n", 2, 0);
        m_printer.printLine("");
        const char* note = statusNote(array);
        if (note != nullptr) {
            m_printer.printLine(NOTE_INDENT + std::string(note));
        }
    } else {
        printAttributeLine(array, label, cache ? "   " + mappedText(Array::ATTR_VALUE_ARRAY_TYPE_CACHE) + " " : "   array ", "",
                           0, 0);
        printAttributeLine(array, Array::ATTR_NAME_INTERFACE, " (", ", ", 0, 0);
        printAttributeLine(array, Array::ATTR_NAME_FREE_BLOCKS, "Unused Space: ", ")\n", 0, 0);
    }
    m_printer.printLine("");
    if (m_bConfigTree) {
        m_bLogicalDriveBlankLineDone = false;
        m_bPhysicalDriveBlankLineDone = false;
        m_bOtherBlankLineDone = false;
    }
}
