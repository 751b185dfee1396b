#include "operations/presentation/WriteSetVolumeVisibility.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/LogicalDriveCreationNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/maintenance/SpareMapRecords.h"

namespace Operations {

namespace {

namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Visibility = Interface::ConfigMod::LogicalDrive;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

constexpr const char* VISIBLE = Visibility::ATTR_NAME_VOLUME_VISIBLE;
constexpr const char* ARRAY_TYPE = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
constexpr std::size_t BIOS_DISABLE_FLAG = offsetof(LOGICAL_DRIVE_CONFIG, bBIOSDisableFlag);
constexpr std::size_t CONFIG_MOD_MAJOR = offsetof(LOGICAL_DRIVE_CONFIG, bConfigModMajorVer);
constexpr std::uint8_t HIDDEN_BIT = 0x02;
// The version that keeps the logical drive's alignment.
constexpr std::uint8_t ALIGNED_MAJOR_VERSION = 15;

bool isHidden(const Core::Device& drive)
{
    return drive.HasAttributeAndIs(LogicalNames::ATTR_NAME_IS_VOLUME_HIDDEN, LogicalNames::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE);
}

bool hasStatus(const Core::Device& drive, const char* status)
{
    return drive.HasAttributeAndIs(LogicalNames::ATTR_NAME_STATUS, status);
}

const char* logicalDriveReason(const Core::Device& drive)
{
    if (hasStatus(drive, LogicalNames::ATTR_VALUE_STATUS_FAILED)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
    }
    if (hasStatus(drive, LogicalNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING;
    }
    return nullptr;
}

// The array's logical drives must all be usable and all hidden or all visible; with the
// capability mask's masking on, only a hidden array with offline support passes.
const char* arrayReason(const DevicePtr& array)
{
    bool allHidden = true;
    bool anyHidden = false;
    const Devices drives = logicalDrivesBelow(array);
    for (const DevicePtr& drive : drives) {
        if (hasStatus(*drive, LogicalNames::ATTR_VALUE_STATUS_FAILED)) {
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
        }
        if (hasStatus(*drive, LogicalNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS)) {
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE;
        }
        const bool hidden = isHidden(*drive);
        anyHidden = anyHidden || hidden;
        allHidden = allHidden && hidden;
    }
    if (drives.empty()) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED;
    }
    if (anyHidden && !allHidden) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_VISIBILITY_NOT_CONSISTENT;
    }
    if (Mask::m_EnableZAMMasking && !(Mask::m_EnableOfflineSupport && allHidden)) {
        return Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    }
    return nullptr;
}

class VolumeVisibilityFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterIsDataLogicalDevice dataDevice(false);
        FilterIsNotCaching notCaching;
        FilterControllerStatus controllerStatus;
        for (Core::Filter* shared : std::initializer_list<Core::Filter*>{&dataDevice, &notCaching, &controllerStatus}) {
            if (!applySharedFilter(*shared, device, result)) {
                return result;
            }
        }
        const char* reason = nullptr;
        if (hasType(*device, LogicalNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
            reason = logicalDriveReason(*device);
        } else if (hasType(*device, ARRAY_TYPE)) {
            reason = arrayReason(device);
        }
        if (reason != nullptr) {
            result.SetUnavailable(reason);
        }
        return result;
    }
};

// Sets or clears the hidden bit and stamps the version; the other bits and bytes stay as
// read. A record too short to hold the fields is refused.
bool changeVisibility(TOLKDevice& channel, CommandBuffer& record, bool hide)
{
    if (record.size() <= offsetof(LOGICAL_DRIVE_CONFIG, bLogicalDriveAlignment)) {
        return false;
    }
    record[BIOS_DISABLE_FLAG] = static_cast<std::uint8_t>(hide ? record[BIOS_DISABLE_FLAG] | HIDDEN_BIT : record[BIOS_DISABLE_FLAG] & ~HIDDEN_BIT);
    const bool aligned = record[CONFIG_MOD_MAJOR] == ALIGNED_MAJOR_VERSION;
    LOGICAL_DRIVE_CONFIG fields{};
    const std::size_t size = std::min(sizeof fields, record.size());
    std::memcpy(&fields, record.data(), size);
    Schema::LogicalDrive::setConfigModVersion(channel, fields, aligned);
    std::memcpy(record.data(), &fields, size);
    return true;
}

}  // namespace

WriteSetVolumeVisibility::WriteSetVolumeVisibility()
    : WriteOperation(Visibility::OPERATION_WRITE_SET_VOLUME_VISIBILITY, newFilter<VolumeVisibilityFilter>)
{
}

Core::OperationReturn WriteSetVolumeVisibility::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    if (!HasArgument(VISIBLE)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, VISIBLE, result);
        return result;
    }
    const Common::string value = GetArgumentValueFor(VISIBLE);
    const bool hide = value == Visibility::ATTR_VALUE_VOLUME_VISIBLE_FALSE;
    if (!hide && value != Visibility::ATTR_VALUE_VOLUME_VISIBLE_TRUE) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, VISIBLE, result);
        return result;
    }
    TOLKDevice& channel = drive;
    SpareMapRecords::rewriteRecord(drive, drive.getDriveNumber(), result,
                                   [&](CommandBuffer& record) { return changeVisibility(channel, record, hide); });
    return result;
}

Core::OperationReturn WriteSetVolumeVisibility::visit(Schema::Array& array)
{
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    if (!HasArgument(VISIBLE)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, VISIBLE, result);
        return result;
    }
    for (const DevicePtr& device : logicalDrivesBelow(array.GetSharedPtr())) {
        auto* drive = dynamic_cast<Schema::LogicalDrive*>(device.get());
        if (drive == nullptr) {
            continue;
        }
        const Core::OperationReturn one = visit(*drive);
        if (!one.IsSuccess() && result.IsSuccess()) {
            result = one;
        }
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteSetVolumeVisibility::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    DevicePtr shown = device;
    if (device && hasType(*device, ARRAY_TYPE)) {
        shown = findFirstBelow(device, {isLogicalDrive()});
    }
    const bool hidden = shown && isHidden(*shown);
    return capabilityRoot({closedChoiceClass(VISIBLE, {{Visibility::ATTR_VALUE_VOLUME_VISIBLE_TRUE, true, !hidden},
                                                       {Visibility::ATTR_VALUE_VOLUME_VISIBLE_FALSE, false, hidden}})});
}

}  // namespace Operations
