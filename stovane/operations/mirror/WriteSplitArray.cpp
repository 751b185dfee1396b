#include "operations/mirror/WriteSplitArray.h"

#include <cstdint>
#include <initializer_list>
#include <set>
#include <vector>

#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/SplitMirrorNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/SplitAvailability.h"
#include "operations/config_maintenance/SplitRecords.h"
#include "operations/config_maintenance/WriteCreateSplitMirrorBackup.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SplitMirrorFilters.h"

namespace Operations {

namespace {

using namespace Split;

namespace Cap = Interface::MAVEMod::Capability;
namespace Masks = Interface::StorageMod;
namespace Names = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;

bool onlineSplitRefused()
{
    return Masks::GlobalCapabilityMaskClass::m_EnableZAMMasking && !Masks::GlobalCapabilityMaskClass::m_EnableOfflineSupport;
}

Core::FilterReturn sharedFilters(const Common::shared_ptr<Core::Device>& array)
{
    FilterIsDataLogicalDevice dataDevice;
    FilterIsNotCaching notCaching;
    FilterControllerStatus controllerStatus;
    FilterSplitMirrorSupported splitMirror;
    Core::FilterReturn result;
    for (Core::Filter* filter : std::initializer_list<Core::Filter*>{&dataDevice, &notCaching, &controllerStatus, &splitMirror}) {
        if (!applySharedFilter(*filter, array, result))
            break;
    }
    return result;
}

// Whether the array can be split now; the last test asks the operation's own drive choices.
class WriteSplitArrayFilter : public Core::Filter {
public:
    explicit WriteSplitArrayFilter(WriteSplitArray& operation) : m_operation(operation) {}

    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& array) override
    {
        Core::FilterReturn result = sharedFilters(array);
        if (!result.m_available)
            return result;
        if (onlineSplitRefused())
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED);
        testArrayStatus(*array, result);
        if (!result.m_available)
            return result;
        testRoomAndLevels(array, result);
        if (!result.m_available)
            return result;
        const Common::shared_ptr<Core::Capability> capability = m_operation.GetCapability(array);
        if (capability->HasAttribute(ATTR_NAME_UNAVAILABLE_REASON))
            result.SetUnavailable(capability->GetValueFor(ATTR_NAME_UNAVAILABLE_REASON).c_str());
        return result;
    }

private:
    WriteSplitArray& m_operation;
};

Common::shared_ptr<Core::Capability> hideChoice()
{
    const bool offline = Masks::GlobalCapabilityMaskClass::m_EnableOfflineSupport;
    Common::shared_ptr<Core::Capability> choice(new CapabilityClass(
        Core::AttributeValue(Names::ATTR_NAME_HIDE_BACKUP_VOLUME), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
        Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE), Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    choice->PublishCapability(Common::shared_ptr<Core::Capability>(
        new CapabilityInstance(Core::AttributeValue(Names::ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE), offline, false)));
    choice->PublishCapability(Common::shared_ptr<Core::Capability>(
        new CapabilityInstance(Core::AttributeValue(Names::ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE), !offline, false)));
    return choice;
}

// Splits one logical drive into the new number and, when hiding, stamps the new volume's
// record; false once a step failed.
bool splitLogicalDrive(Schema::Array& array, std::uint16_t number, const SplitRequest& request, Core::OperationReturn& result)
{
    TOLKDevice& channel = array;
    CommandBuffer record;
    if (!readRecord(array, number, record, result))
        return false;
    if (!makeSplitRecord(channel, record, request)) {
        fail(result);
        return false;
    }
    if (!sendRecord<JoinSplitLogicalDrive>(array, number, record, result))
        return false;
    if (!request.hidden)
        return true;
    if (!readRecord(array, request.newNumber, record, result))
        return false;
    editRecord(record, [&](LOGICAL_DRIVE_CONFIG& fields) { stampConfigModVersion(channel, fields); });
    return sendRecord<SetConfiguration>(array, request.newNumber, record, result);
}

} // namespace

WriteSplitArray::WriteSplitArray() : WriteOperation(Names::OPERATION_WRITE_SPLIT_ARRAY) {}

Core::OperationReturn WriteSplitArray::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    namespace Device = Interface::MAVEMod::Device;
    Core::OperationReturn result;
    TOLKDevice& channel = array;
    const Common::shared_ptr<Core::Device> controller = findOwningController(array.GetSharedPtr());
    if (!controller) {
        fail(result, Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
        return result;
    }
    const NumberSet used = numbersInUse(controller, channel);
    unsigned named = 0;
    const NumberSet selected = selectedDrives(*this, controller, channel, result, named);
    // A split that names no drive would leave the logical drive without any.
    if (named == 0)
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Device::ATTR_NAME_UNIQUE_ID, result);
    const bool hidden = HasArgumentAndIs(Names::ATTR_NAME_HIDE_BACKUP_VOLUME, Names::ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE);
    const std::vector<std::uint16_t> drives = numbersOf(array.getLogicalDriveMap());
    const std::vector<std::uint16_t> newNumbers = freeNumbers(used, drives.size());
    // Every new volume needs a number of its own before the first split.
    if (result.IsSuccess() && newNumbers.size() < drives.size())
        fail(result, Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED);
    std::set<std::uint32_t> signatures = signaturesInUse(controller);
    for (std::size_t i = 0; i < drives.size() && result.IsSuccess(); ++i) {
        const std::uint32_t signature = freshSignature(signatures);
        if (!splitLogicalDrive(array, drives[i], SplitRequest{newNumbers[i], signature, selected, hidden}, result))
            break;
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteSplitArray::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Capability> capability = WriteCreateSplitMirrorBackup::describeSelectableDrives(device);
    if (!capability->HasAttribute(ATTR_NAME_UNAVAILABLE_REASON))
        capability->PublishCapability(hideChoice());
    return capability;
}

Common::shared_ptr<Core::Filter> WriteSplitArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteSplitArrayFilter(const_cast<WriteSplitArray&>(*this)));
}

} // namespace Operations
