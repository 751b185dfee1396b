#include "cli/show/CShowOp.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/facade/DisplaySortKeys.h"
#include "cli/output/TextWrap.h"
#include "cli/show/DriveViewNames.h"
#include "cli/show/DriveViewSupport.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
using namespace DriveViewSupport;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Array = Interface::StorageMod::Array;

constexpr const char UNASSIGNED_HEADING[] = "\n   unassigned\n\n";
constexpr const char ARRAY_HEADING[] = "\n   array ";
constexpr const char CACHE_ARRAY_HEADING[] = "\n   VantisCache array ";
constexpr const char FAILED_MARK[] = " (Failed)";
constexpr const char PARAGRAPH_END[] = "\n\n";
constexpr const char GAPS_MESSAGE_KEY[] = "STR_MSG_ARRAY_GAPS";
constexpr const char INITIALIZING_MESSAGE_KEY[] = "STR_MSG_ARRAY_RPI_IN_PROGRESS";

bool isDriveInUse(const DevicePtr& device)
{
    return isOfType(device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) && hasAttribute(device, Drive::ATTR_NAME_DRIVE_TYPE) &&
           !hasValue(device, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

std::string arrayHeading(const DevicePtr& array)
{
    const bool cache = hasValue(array, Array::ATTR_NAME_ARRAY_TYPE, Array::ATTR_VALUE_ARRAY_TYPE_CACHE);
    std::string heading = cache ? CACHE_ARRAY_HEADING : ARRAY_HEADING;
    heading += textOf(array, Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL);
    if (hasValue(array, DriveViewNames::ATTR_NAME_STATUS, DriveViewNames::ATTR_VALUE_STATUS_FAILED)) {
        heading += FAILED_MARK;
    }
    heading += PARAGRAPH_END;
    if (hasValue(array, DriveViewNames::ATTR_NAME_ARRAY_HAS_GAPS, DriveViewNames::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE)) {
        heading += wrapText(mappedText(GAPS_MESSAGE_KEY) + PARAGRAPH_END, "", MESSAGE_WIDTH);
    }
    if (hasValue(array, DriveViewNames::ATTR_NAME_STATUS, DriveViewNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)) {
        heading += wrapText(mappedText(INITIALIZING_MESSAGE_KEY), "", MESSAGE_WIDTH) + PARAGRAPH_END;
    }
    return heading;
}

} // namespace

// A drive in use climbs to its array through its data, transient or spare association, any
// other device through its parents; the climb goes on to the root, or ends at an association
// without devices.
std::string CShowOp::arrayHeader(DevicePtr device)
{
    std::string heading;
    const std::string unassigned = Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED;
    if (hasValue(device, Drive::ATTR_NAME_DRIVE_TYPE, unassigned.c_str()) && m_sLastArray != unassigned) {
        m_sLastArray = unassigned;
        heading = UNASSIGNED_HEADING;
    }
    DevicePtr current = device;
    while (current && current->HasParent() && !m_bConfigTree) {
        if (isDriveInUse(current) && current->HasAssociation(Drive::ASSOCIATION_DATA_DRIVE)) {
            current = firstAssociated(current, Drive::ASSOCIATION_DATA_DRIVE);
        } else if (isDriveInUse(current) && current->HasAssociation(Drive::ASSOCIATION_TRANSIENT_DATA_DRIVE)) {
            current = firstAssociated(current, Drive::ASSOCIATION_TRANSIENT_DATA_DRIVE);
        } else if (isDriveInUse(current) && current->HasAssociation(Drive::ASSOCIATION_SPARE_DRIVE)) {
            current = spareArray(current);
            if (!current) {
                return std::string();
            }
        } else {
            current = current->GetParent();
        }
        if (isOfType(current, Array::ATTR_VALUE_TYPE_ARRAY) && hasAttribute(current, Array::ATTR_NAME_ARRAY_NUMBER) &&
            textOf(current, Array::ATTR_NAME_ARRAY_NUMBER) != m_sLastArray) {
            m_sLastArray = textOf(current, Array::ATTR_NAME_ARRAY_NUMBER);
            heading = arrayHeading(current);
        }
    }
    return heading;
}

std::string CShowOp::enclosureHeaderIfChanged(DevicePtr drive)
{
    const std::string description = m_facade.getEnclosureDescription(drive, true);
    if (description == m_sLastEnclosure) {
        return std::string();
    }
    m_sLastEnclosure = description;
    return "\n" + description + PARAGRAPH_END;
}

// The next array the spare is listed under (with a target array label, that array when the
// spare serves it); empty when every array of the spare has had it.
CShowOp::DevicePtr CShowOp::spareArray(const DevicePtr& drive) const
{
    const char* label = Interface::PresentationMod::Array::ATTR_NAME_ARRAY_LABEL;
    DevicePtr chosen = getDriveSortKey(drive, false);
    if (!m_sTargetArrayLabel.empty() && hasAttribute(chosen, label)) {
        while (textOf(chosen, label) != m_sTargetArrayLabel) {
            const DevicePtr previous = chosen;
            chosen = getDriveSortKey(drive, false);
            if (chosen.get() == previous.get()) {
                break;
            }
        }
    }
    const char* uniqueId = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
    return textOf(chosen, uniqueId) == textOf(drive, uniqueId) ? DevicePtr() : chosen;
}
