#include "operations/framework/SplitMirrorFilters.h"

#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "schema/ArrayController.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;
using Interface::StorageMod::GlobalCapabilityMaskClass;

DeviceList arrayControllersOf(const Common::shared_ptr<Core::Device>& device)
{
    return findAllOfType(Schema::findOwningController(device), Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

bool flagIsSet(const Core::Device& controller, const Interface::FlagNames& flag)
{
    return controller.HasPrivateAttributeAndIs(flag.name, flag.whenSet);
}

bool reportsMirrorPairs(const Common::shared_ptr<Core::Device>& device)
{
    const auto* controller = dynamic_cast<const Schema::ArrayController*>(device.get());
    return controller != nullptr && controller->isMirrorDrivePairInfoSupported() != 0;
}

// The verdict of a controller that reports split-mirror support.
Core::FilterReturn splitMirrorVerdict(const Core::Device& controller)
{
    Core::FilterReturn result;
    if (!flagIsSet(controller, Controller::FLAG_SPLIT_MIRROR_ENABLED)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED);
        return result;
    }
    if (!GlobalCapabilityMaskClass::m_EnableOfflineSupport && !flagIsSet(controller, Controller::FLAG_ONLINE_SPLIT_MIRROR_ENABLED))
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED);
    return result;
}

// The verdict when no controller reports split-mirror support: only mirror drive-pair
// information lets an offline split through.
Core::FilterReturn mirrorPairVerdict(const DeviceList& controllers)
{
    Core::FilterReturn result;
    result.SetUnavailable(StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
    if (controllers.empty())
        return result;
    result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED);
    for (const Common::shared_ptr<Core::Device>& controller : controllers) {
        if (result.m_available)
            break;
        if (!reportsMirrorPairs(controller))
            continue;
        if (GlobalCapabilityMaskClass::m_EnableOfflineSupport) {
            result.m_available = true;
            result.UnpublishAttribute(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
        } else {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED);
        }
    }
    return result;
}

}  // namespace

Core::FilterReturn FilterSplitMirrorSupported::Apply(const Common::shared_ptr<Core::Device>& device)
{
    const DeviceList controllers = arrayControllersOf(device);
    if (!controllers.empty() && flagIsSet(**controllers.begin(), Controller::FLAG_SPLIT_MIRROR_SUPPORTED))
        return splitMirrorVerdict(**controllers.begin());
    return mirrorPairVerdict(controllers);
}

Core::FilterReturn FilterMirrorBackupAndRollbackSupported::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    result.SetUnavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
    const DeviceList controllers = arrayControllersOf(device);
    if (controllers.empty())
        return result;
    result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED);
    for (const Common::shared_ptr<Core::Device>& controller : controllers) {
        if (result.m_available)
            break;
        if (flagIsSet(*controller, Controller::FLAG_IS_ROLLBACK_SUPPORTED)) {
            FilterSplitMirrorSupported splitMirror;
            result = splitMirror.Apply(controller);
        } else {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED);
        }
    }
    return result;
}

}  // namespace Operations
