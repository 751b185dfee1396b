/*
 * Decides whether a logical or physical drive may be erased, lists the patterns on offer and
 * starts the erase. The filter tests the location, the controller and its erase support first,
 * then goes on to the tests for the kind of drive. Both visits lead to eraseDrive, which checks
 * the pattern argument before it sends any command, turns it into a code and posts a request word
 * through EraseStateRecord. For a logical drive the configuration record is rewritten before that.
 * One result passes through these steps, and once it has failed nothing further is written.
 */
#include "operations/maintenance/WriteEraseDrive.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "commands/DriveMap.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "core/AttributeValue.h"
#include "core/DeviceAssociation.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveEraseNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/DeleteableLogicalDriveFilter.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/maintenance/EraseStateRecord.h"
#include "operations/maintenance/SpareMapRecords.h"
#include "operations/transform/FilterIsNotBackupLogicalDevice.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Logical = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

using EraseStateRecord::DriveKind;

// These offsets address single bytes of the raw record, so they hold only while the record is laid
// out as LOGICAL_DRIVE_CONFIG.
constexpr std::size_t BIOS_DISABLE_FLAG = offsetof(LOGICAL_DRIVE_CONFIG, bBIOSDisableFlag);
constexpr std::size_t CONFIG_MOD_MAJOR_VERSION = offsetof(LOGICAL_DRIVE_CONFIG, bConfigModMajorVer);
constexpr std::uint8_t HIDDEN_FROM_HOST = 0x02;
constexpr std::uint8_t ALIGNED_CONFIG_MOD_VERSION = 15;

// The patterns a drive may be erased with and the code each gives the request word, in the
// order they are matched.
struct ErasePattern {
    const char* value;
    // ORed with START_ERASE and, for a logical drive, LOGICAL_DRIVE_REQUEST, so a code must leave
    // bits 0 and 15 clear. Code 0x20 gives 0x0021 for a physical drive and 0x8021 for a logical
    // one.
    std::uint16_t code;
};

// This table decides which argument texts are accepted, whatever GetCapability offers for the
// device at hand. The texts must differ from one another, since the first match wins.
constexpr ErasePattern ERASE_PATTERNS[] = {
    {Drive::ATTR_VALUE_ERASE_PATTERN_1, 0x00},
    {Drive::ATTR_VALUE_ERASE_PATTERN_2, 0x20},
    {Drive::ATTR_VALUE_ERASE_PATTERN_3, 0x40},
    {Drive::ATTR_VALUE_ERASE_PATTERN_4, 0x60},
    {Drive::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, 0x80},
    {Drive::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE, 0x88},
    {Drive::ATTR_VALUE_ERASE_PATTERN_OVERWRITE, 0x90},
};

// The sanitize methods a physical drive may offer, each with the flag that says it does.
struct SanitizeMethod {
    const char* pattern;
    Interface::FlagNames support;
};

// Each pattern here needs an entry in ERASE_PATTERNS as well; without one, GetCapability would
// offer a choice that eraseDrive then refuses as invalid.
constexpr SanitizeMethod SANITIZE_METHODS[] = {
    {Drive::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, Drive::FLAG_SANITIZE_METHOD_CRYPTO_SCRAMBLE_SUPPORTED},
    {Drive::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE, Drive::FLAG_SANITIZE_METHOD_BLOCK_ERASE_SUPPORTED},
    {Drive::ATTR_VALUE_ERASE_PATTERN_OVERWRITE, Drive::FLAG_SANITIZE_METHOD_OVERWRITE_SUPPORTED},
};

// The pattern code of an argument text; none for a text that names no pattern.
std::optional<std::uint16_t> patternCode(const Common::string& pattern)
{
    for (const ErasePattern& known : ERASE_PATTERNS) {
        if (pattern == known.value) {
            return known.code;
        }
    }
    return std::nullopt;
}

bool hasFlag(const Core::Device& device, const Interface::FlagNames& flag)
{
    return device.HasAttributeAndIs(flag.name, flag.whenSet);
}

bool isOfType(const Core::Device& device, const char* type)
{
    return device.HasAttributeAndIs(DeviceNames::ATTR_NAME_TYPE, type);
}

// An erase status from which a drive may be erased again: none, failed or aborted.
bool eraseStatusAllowsErase(const Core::Device& drive)
{
    // Any other status refuses, a completed erase included. The logical drive's attribute names
    // serve here for physical drives too, as both groups of tests call this function.
    return !drive.HasAttribute(Logical::ATTR_NAME_ERASE_STATUS) ||
           drive.HasAttributeAndIs(Logical::ATTR_NAME_ERASE_STATUS, Logical::ATTR_VALUE_ERASE_STATUS_ABORTED) ||
           drive.HasAttributeAndIs(Logical::ATTR_NAME_ERASE_STATUS, Logical::ATTR_VALUE_ERASE_STATUS_FAILED);
}

// True only for a drive that can be deleted, has an array as its parent and carries the number
// which that array publishes as its last deletable logical drive. If the array publishes 3, drive
// 3 passes and drive 2 does not. A missing parent or a missing attribute gives false.
bool isLastDeletableOfItsArray(const DevicePtr& drive)
{
    FilterDeleteableLogicalDrive deletable;
    if (!deletable.Apply(drive).m_available || !drive->HasParent()) {
        return false;
    }
    const DevicePtr parent = drive->GetParent();
    return parent && isOfType(*parent, ArrayNames::ATTR_VALUE_TYPE_ARRAY) &&
           parent->HasAttribute(ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE) &&
           parent->GetValueFor(ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE) == drive->GetValueFor(Logical::ATTR_NAME_DRIVE_NUMBER);
}

// Runs the tests in order and returns at the first refusal, so the order decides which reason is
// reported when several apply. The caller has already ruled out a null drive.
void applyLogicalDriveTests(const DevicePtr& drive, Core::FilterReturn& result)
{
    FilterIsNotCaching notCaching;
    if (!applySharedFilter(notCaching, drive, result)) {
        return;
    }
    if (!eraseStatusAllowsErase(*drive)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS);
        return;
    }
    // Only an explicit "not in use" passes. A drive that does not publish the attribute is refused
    // as if it were in use.
    if (!drive->HasAttributeAndIs(Logical::ATTR_NAME_DRIVE_IN_USE_BY_OS, Logical::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS);
        return;
    }
    if (!drive->HasAttributeAndIs(Logical::ATTR_NAME_STATUS, Logical::ATTR_VALUE_STATUS_OK)) {
        // Parity initialization, running or queued, gets a reason of its own; every other status
        // that is not OK shares the general one.
        const bool initializing = drive->HasAttributeAndIs(Logical::ATTR_NAME_STATUS, Logical::ATTR_VALUE_STATUS_RPI_IN_PROGRESS) ||
                                  drive->HasAttributeAndIs(Logical::ATTR_NAME_STATUS, Logical::ATTR_VALUE_STATUS_RPI_QUEUED);
        result.SetUnavailable(initializing ? Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING
                                           : Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK);
        return;
    }
    const DevicePtr parent = drive->GetParent();
    // A parent that is missing or is not an array passes this test, but isLastDeletableOfItsArray
    // refuses such a drive further down.
    if (parent && isOfType(*parent, ArrayNames::ATTR_VALUE_TYPE_ARRAY) &&
        parent->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
        return;
    }
    FilterIsNotBackupLogicalDevice notBackup;
    if (!applySharedFilter(notBackup, drive, result)) {
        return;
    }
    if (drive->HasAttributeAndIs(Logical::ATTR_NAME_LOGICAL_DRIVE_TYPE, Logical::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
        return;
    }
    // Comes last because it runs a whole filter of its own; its refusal is reported only when no
    // earlier test has given a reason.
    if (!isLastDeletableOfItsArray(drive)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_LOGICAL_DRIVE_IN_ARRAY);
    }
}

// Why an array that holds the drive as a data drive stops its erase; null when it does not.
const char* dataArrayRefusal(const Core::Device& array)
{
    if (!isOfType(array, ArrayNames::ATTR_VALUE_TYPE_ARRAY)) {
        return nullptr;
    }
    // The array's type is tested before its status, so a cache array with an initializing logical
    // drive is refused for its type.
    for (const char* type : {ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP,
                             ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE}) {
        if (array.HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, type)) {
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE;
        }
    }
    if (array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE;
    }
    return nullptr;
}

void applyPhysicalDriveTests(const DevicePtr& drive, Core::FilterReturn& result)
{
    // A drive with a predicted failure or one that is rebuilding may still be erased; a missing
    // status counts as a refusal.
    const bool statusAllowsErase = drive->HasAttributeAndIs(Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK) ||
                                   drive->HasAttributeAndIs(Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE) ||
                                   drive->HasAttributeAndIs(Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_REBUILDING);
    if (!eraseStatusAllowsErase(*drive) || !statusAllowsErase) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_NOT_ERASEABLE_FROM_STATUS);
        return;
    }
    // A drive that is no array's data drive has no array to consult, and passing the status test
    // is enough.
    if (!drive->HasAssociation(Drive::ASSOCIATION_DATA_DRIVE)) {
        return;
    }
    const Common::shared_ptr<Core::DeviceAssociation> arrays = drive->GetAssociation(Drive::ASSOCIATION_DATA_DRIVE);
    for (auto array = arrays->BeginDevice(); array != arrays->EndDevice(); ++array) {
        // Null entries are skipped. The first array that refuses settles the reason, and one
        // refusal is enough even if the other arrays would allow the erase.
        if (const char* reason = *array ? dataArrayRefusal(**array) : nullptr) {
            result.SetUnavailable(reason);
            return;
        }
    }
}

// Marks the logical drive's configuration record hidden from the host and clears its spares,
// through the drive's array.
void prepareLogicalDrive(Schema::LogicalDrive& drive, Core::OperationReturn& result)
{
    const DevicePtr array = arrayOf(drive.GetSharedPtr());
    auto* arrayChannel = dynamic_cast<TOLKDevice*>(array.get());
    // The array serves as the channel when it can carry commands, otherwise the logical drive
    // itself does. The local array pointer keeps the device alive while the reference is in use.
    // The record is still read and written through the drive; the channel is for the version and
    // the spare map.
    TOLKDevice& channel = arrayChannel != nullptr ? *arrayChannel : static_cast<TOLKDevice&>(drive);
    SpareMapRecords::rewriteRecord(drive, drive.getDriveNumber(), result, [&](CommandBuffer& record) {
        // The byte accesses and both copies below need a full structure. Answering false makes
        // rewriteRecord fail the result and write nothing.
        if (record.size() < sizeof(LOGICAL_DRIVE_CONFIG)) {
            return false;
        }
        // Set in the raw record before it is copied into the structure. If it were set in the
        // record between the two copies, the copy back would overwrite it. The OR keeps the other
        // bits of the byte.
        record[BIOS_DISABLE_FLAG] |= HIDDEN_FROM_HOST;
        LOGICAL_DRIVE_CONFIG fields{};
        // Working on a structure of its own avoids reading the byte buffer through a pointer of
        // another type. Only the first sizeof(LOGICAL_DRIVE_CONFIG) bytes are copied back, so a
        // longer record keeps its tail.
        std::memcpy(&fields, record.data(), sizeof fields);
        // The last argument is true only when the record as read holds major version 15, so the
        // version must be read before the copy back.
        Schema::LogicalDrive::setConfigModVersion(channel, fields, record[CONFIG_MOD_MAJOR_VERSION] == ALIGNED_CONFIG_MOD_VERSION);
        std::memcpy(record.data(), &fields, sizeof fields);
        // Runs after the copy back, which would otherwise undo changes to map bytes inside the
        // structure. No drive is added to the new map, so the spares are cleared. If the map has
        // no place in the record, the false answer stops the write.
        return SpareMapRecords::writeSpareMap(channel, record, PhysicalDriveMap(channel));
    });
}

// Whether the drive may be erased now; the first test that refuses gives the reason.
class WriteEraseDriveFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!device) {
            return result;
        }
        // The lookup may find nothing; that is dealt with only at the support test, so a remote
        // location or a controller's state is reported first.
        const DevicePtr controller = findFirstBelow(findOwningController(device), {isArrayController()});
        if (device->HasAttributeAndIs(ControllerNames::ATTR_NAME_LOCATION, ControllerNames::ATTR_VALUE_LOCATION_REMOTE)) {
            return result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        FilterControllerStatus controllerStatus;
        if (!applySharedFilter(controllerStatus, device, result)) {
            return result;
        }
        FilterIsVirtualStateCacheEmpty cacheEmpty;
        if (!applySharedFilter(cacheEmpty, device, result)) {
            return result;
        }
        // A controller that was not found and one that does not publish the support as true get
        // the same reason.
        if (!controller || !controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_DRIVE_ERASE_SUPPORTED,
                                                                 ControllerNames::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_SUPPORTED);
        }
        // The type attribute selects the tests. A device of neither type leaves with the result as
        // it stands after the common tests.
        if (isOfType(*device, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
            applyLogicalDriveTests(device, result);
        } else if (isOfType(*device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
            applyPhysicalDriveTests(device, result);
        }
        return result;
    }
};

}  // namespace

WriteEraseDrive::WriteEraseDrive()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_ERASE_DRIVE, newFilter<WriteEraseDriveFilter>)
{
}

Common::shared_ptr<Core::Capability> WriteEraseDrive::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Capability> patterns = closedChoiceClass(Drive::ATTR_NAME_ERASE_PATTERN, {
                                                                                                         {Drive::ATTR_VALUE_ERASE_PATTERN_2, true, false},
                                                                                                         {Drive::ATTR_VALUE_ERASE_PATTERN_3},
                                                                                                         {Drive::ATTR_VALUE_ERASE_PATTERN_4},
                                                                                                     });
    // Two levels of flags apply: the drive must support sanitize erase in general, and then each
    // method by its own flag. A logical drive or a null device gets just the overwrite patterns.
    if (device && isOfType(*device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) && hasFlag(*device, Drive::FLAG_SANITIZE_ERASE_SUPPORTED)) {
        for (const SanitizeMethod& method : SANITIZE_METHODS) {
            if (hasFlag(*device, method.support)) {
                patterns->PublishCapability(Common::shared_ptr<Core::Capability>(
                    new CapabilityInstance(Core::AttributeValue(Common::string(method.pattern)), false, false)));
            }
        }
    }
    return capabilityRoot({patterns});
}

Core::OperationReturn WriteEraseDrive::visit(Schema::LogicalDrive& drive)
{
    // The same object is passed in two roles, as the device whose attributes are read and as the
    // channel that carries the commands.
    return eraseDrive(drive, drive);
}

Core::OperationReturn WriteEraseDrive::visit(Schema::PhysicalDrive& drive)
{
    return eraseDrive(drive, drive);
}

Core::OperationReturn WriteEraseDrive::eraseDrive(Core::Device& drive, TOLKDevice& channel)
{
    // If the configuration could not be read, its failure is returned as it is, before the
    // arguments are looked at and before anything is sent.
    if (const auto unread = unreadConfiguration(drive.GetSharedPtr())) {
        return *unread;
    }
    // Starts as a success; the steps below change it only to report a failure, so an untouched
    // result means success.
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    if (!HasArgument(Drive::ATTR_NAME_ERASE_PATTERN)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Drive::ATTR_NAME_ERASE_PATTERN, result);
        return result;
    }
    // A pattern that names none is refused: erasing with a pattern not asked for destroys
    // the drive's data all the same.
    const std::optional<std::uint16_t> code = patternCode(GetArgumentValueFor(Drive::ATTR_NAME_ERASE_PATTERN));
    if (!code) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Drive::ATTR_NAME_ERASE_PATTERN, result);
        return result;
    }
    auto* logical = dynamic_cast<Schema::LogicalDrive*>(&drive);
    auto* physical = dynamic_cast<Schema::PhysicalDrive*>(&drive);
    // The type attribute and the class must both say logical drive, because the number and the
    // configuration record come from the class.
    if (isOfType(drive, Logical::ATTR_VALUE_TYPE_LOGICAL_DRIVE) && logical != nullptr) {
        // Must come before the erase request. If it fails, the call below still reads the
        // erase-state record but writes nothing, because the result has already failed.
        prepareLogicalDrive(*logical, result);
        // With code 0x40 the word is 0x40 | 0x8000 | 0x0001 = 0x8041. It goes to the logical array
        // at twice the drive number, so drive 3 has its word 6 bytes past the start of that array.
        EraseStateRecord::postEraseStateRequest(channel, DriveKind::Logical, logical->getDriveNumber(),
                                                *code | EraseStateRecord::LOGICAL_DRIVE_REQUEST | EraseStateRecord::START_ERASE,
                                                EraseStateRecord::WriteOrder::PhysicalFirst, result);
    } else if (physical != nullptr) {
        // The device number is the index into the physical array, and the logical flag stays
        // clear: code 0x80 gives the word 0x0081. No configuration record is changed for a
        // physical drive.
        EraseStateRecord::postEraseStateRequest(channel, DriveKind::Physical, physical->getDeviceNumber(), *code | EraseStateRecord::START_ERASE,
                                                EraseStateRecord::WriteOrder::PhysicalFirst, result);
    }
    return result;
}

}  // namespace Operations
