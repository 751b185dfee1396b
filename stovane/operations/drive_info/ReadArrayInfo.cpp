/*
 * Derives an array's type and overall status from the devices around it. A full visit reads the
 * data drives' geometry, then the logical drives' layout, then checks the spares, and joins the
 * results with the array's failed-drive map into one status; during a re-enumeration it derives
 * only the type. Drives are found by searching down from the owning controller, so the array's own
 * drive maps must pick out the ones that belong to it.
 */
#include "operations/drive_info/ReadArrayInfo.h"

#include "core/DeviceFinder.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/ProgressFigures.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/OwningController.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Physical = Interface::StorageMod::PhysicalDrive;

struct SplitMirrorType {
    const char* logicalDriveType;
    const char* arrayType;
};

// splitMirrorArrayType returns pointers from this table, so equal types give the same pointer;
// arrayTypeOf relies on that when it compares them.
constexpr SplitMirrorType SPLIT_MIRROR_TYPES[] = {
    {DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY, Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY},
    {DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP, Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP},
    {DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN,
     Names::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN},
};

// The array type a split-mirror logical-drive type gives; null for any other type.
const char* splitMirrorArrayType(const Common::string& logicalDriveType)
{
    for (const SplitMirrorType& type : SPLIT_MIRROR_TYPES) {
        if (logicalDriveType == type.logicalDriveType)
            return type.arrayType;
    }
    return nullptr;
}

// The array type the logical drives give, walked in child order; none while a logical drive's
// type is not known because a read it rests on could not be taken.
const char* arrayTypeOf(Schema::Array& array)
{
    // An array without logical drives keeps this value and counts as a data array.
    const char* value = Names::ATTR_VALUE_ARRAY_TYPE_DATA;
    bool first = true;
    for (auto child = array.BeginChild(); child != array.EndChild(); ++child) {
        if (!(*child)->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
            continue;
        const Common::string type = (*child)->GetValueFor(DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE);
        // Must come before the next test, which would take the missing type for data. Null tells
        // publishArrayType to publish no type.
        if (!(*child)->HasAttribute(DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE) && !unreadInformationOf(**child).empty())
            return nullptr;
        // One data drive, or one without a type and with no unread information, settles the whole
        // array as data.
        if (!(*child)->HasAttribute(DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE) || type == DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA)
            return Names::ATTR_VALUE_ARRAY_TYPE_DATA;
        const char* splitMirror = splitMirrorArrayType(type);
        // The first logical drive sets the type. Later ones can only turn it into data, when their
        // split-mirror type differs: a primary followed by a backup gives data, two primaries stay
        // primary.
        if (first) {
            if (splitMirror != nullptr)
                value = splitMirror;
            else if (type == DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE)
                value = Names::ATTR_VALUE_ARRAY_TYPE_CACHE;
            first = false;
        } else if (splitMirror != nullptr && splitMirror != value) {
            return Names::ATTR_VALUE_ARRAY_TYPE_DATA;
        }
    }
    return value;
}

// The physical drives below the array's owning controller of the given drive type.
Common::list<Common::shared_ptr<Core::Device>> drivesOfType(Schema::Array& array, const char* driveType)
{
    Common::list<Common::shared_ptr<Core::Device>> drives;
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(array.GetSharedPtr());
    // Without an owning controller the list is empty, so the spares count as large enough and no
    // rebuild failure is found.
    if (!owner)
        return drives;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Physical::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    finder.AddCriterion(Core::Attribute(Physical::ATTR_NAME_DRIVE_TYPE, driveType));
    finder.Find(drives, Core::DeviceFinder::DIRECTION_DOWN);
    return drives;
}

// The drive is a physical drive whose device number is set in the map.
bool isInMap(const Common::shared_ptr<Core::Device>& drive, const DriveMap& map)
{
    const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
    return physical != nullptr && map.isDriveSet(physical->getDeviceNumber());
}

bool anyDriveSet(const DriveMap& map)
{
    for (std::uint32_t drive = 0; drive < map.getMaxDrives(); ++drive) {
        if (map.isDriveSet(drive))
            return true;
    }
    return false;
}

// The order of the tests is the order of precedence: a failed drive hides every other condition,
// and initializing shows only when nothing else is wrong.
const char* arrayStatus(Schema::Array& array, bool geometryOk, bool erasing, bool sparesOk, bool initializing)
{
    if (anyDriveSet(array.getFailedDriveMap()))
        return Names::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE;
    if (!geometryOk)
        return Names::ATTR_VALUE_STATUS_FAILED;
    if (erasing)
        return Names::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE;
    if (array.HasAttributeAndIs(Names::ATTR_NAME_ARRAY_HAS_GAPS, Names::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE))
        return Names::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS;
    if (!sparesOk)
        return Names::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL;
    if (initializing)
        return Names::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE;
    return Names::ATTR_VALUE_STATUS_OK;
}

} // namespace

ReadArrayInfo::ReadArrayInfo() : Core::DeviceOperation(FLAGS) {}

Common::string ReadArrayInfo::pNameImpl() const
{
    return Names::OPERATION_READ_ARRAY_INFO;
}

Core::OperationReturn ReadArrayInfo::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::OperationContext> context = GetOperationContext();
    if (context && context->IsReenumeration()) {
        // The full read is skipped here, so the status and the other attributes are not touched.
        publishArrayType(array);
        return result;
    }
    bool erasing = false;
    bool initializing = false;
    const bool geometryOk = publishPhysicalDriveGeometry(array, erasing);
    // Runs after the geometry read because it is told whether that failed, and it may set erasing
    // as well as initializing. Both flags must be final before arrayStatus uses them.
    publishLogicalDriveLayout(array, !geometryOk, erasing, initializing, result);
    const bool sparesOk = areSpareDrivesLargeEnough(array);
    // A failed layout command leaves the status unpublished, since the flags it would rest on may
    // be incomplete.
    if (result.IsSuccess())
        Publish::text(array, Names::ATTR_NAME_STATUS, arrayStatus(array, geometryOk, erasing, sparesOk, initializing));
    namespace Controller = Interface::StorageMod::ArrayController;
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(array.GetSharedPtr());
    // Published whether or not the layout read succeeded, but only under a controller with the
    // predictive spare rebuild flag.
    if (owner && Publish::hasPrivateFlag(*owner, Controller::FLAG_PREDICTIVE_SPARE_REBUILD))
        Publish::flag(array, Names::FLAG_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD,
                      hasFailedDrivesFromPredictiveSpareRebuild(array));
    return result;
}

void ReadArrayInfo::publishArrayType(Schema::Array& array)
{
    // A cache array keeps its type and is not derived again from its logical drives.
    if (array.HasAttributeAndIs(Names::ATTR_NAME_ARRAY_TYPE, Names::ATTR_VALUE_ARRAY_TYPE_CACHE))
        return;
    // Withdrawn first, so that no outdated type remains when arrayTypeOf gives none.
    array.UnpublishAttribute(Names::ATTR_NAME_ARRAY_TYPE);
    if (const char* type = arrayTypeOf(array))
        Publish::text(array, Names::ATTR_NAME_ARRAY_TYPE, type);
}

bool ReadArrayInfo::areSpareDrivesLargeEnough(Schema::Array& array)
{
    // When the attribute is absent this is 0, and no spare can then be too small.
    const std::uint64_t need = countOf(array, Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE);
    for (const Common::shared_ptr<Core::Device>& spare : drivesOfType(array, Physical::ATTR_VALUE_DRIVE_TYPE_SPARE)) {
        // Skips spares of other arrays and spares of unknown size; countOf would read a missing
        // size as 0 and fail the check.
        if (!isInMap(spare, array.getSpareDriveMap()) || !spare->HasAttribute(Physical::ATTR_NAME_TOTAL_BLOCKS))
            continue;
        if (countOf(*spare, Physical::ATTR_NAME_TOTAL_BLOCKS) < need)
            return false;
    }
    return true;
}

bool ReadArrayInfo::hasFailedDrivesFromPredictiveSpareRebuild(Schema::Array& array)
{
    for (const Common::shared_ptr<Core::Device>& drive : drivesOfType(array, Physical::ATTR_VALUE_DRIVE_TYPE_DATA)) {
        // The status text must already be on the drive, so this sees only failures that an earlier
        // drive read has published.
        if (drive->HasAttributeAndIs(Physical::ATTR_NAME_STATUS, Physical::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA) &&
            isInMap(drive, array.getDataDriveMap()))
            return true;
    }
    return false;
}

} // namespace Operations
