/*
 * Classifies a device by its type attribute, finds the handle under which the cache module knows
 * its controller, and asks that module for its current settings. CacheOperationFilter puts these
 * together: it walks an operation's FilterRules and turns the first rule that fails into an
 * unavailable reason. The publishing helpers write an outcome into an OperationReturn, while
 * stringClass and addInstance build the argument trees that the operations offer. Settings are
 * asked afresh for each verdict and not kept between calls.
 */
#include "operations/cache/CacheOperationSupport.h"

#include "interface/CacheModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/CacheSettings.h"
#include "transport/ConcreteIMDevice.h"
#include "transport/ConcreteTOLKDevice.h"
#include "transport/VirtualState.h"

namespace CacheOperations {

namespace {

namespace Capability = Interface::MAVEMod::Capability;
namespace Reason = Interface::CacheMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;

struct KindName {
    const char* type;
    DeviceKind kind;
};

// kindOf compares a device's type with these entries in order; a type without an entry becomes
// DeviceKind::Other, so a new kind needs a line here as well as an enumerator.
constexpr KindName KIND_NAMES[] = {
    {Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, DeviceKind::Root},
    {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, DeviceKind::ArrayController},
    {Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM, DeviceKind::StorageSystem},
    {Interface::StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER,
     DeviceKind::NonVantisController},
};

bool isRemoteController(const Core::Device& device)
{
    return device.HasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_LOCATION,
                                    Interface::StorageMod::ArrayController::ATTR_VALUE_LOCATION_REMOTE);
}

// A failed call counts as holding nothing, so the filter then reports an empty cache instead of an
// error.
bool holdsUnsavedWrites(IMHandle handle)
{
    std::uint16_t indicator = 0;
    return CacheMod::cacheModGetUnsavedCommandCount(handle, &indicator) == ReveVad::Result::success &&
           indicator != 0;
}

} // namespace

DeviceKind kindOf(const Core::Device& device)
{
    const Common::string type = device.GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE);
    for (const KindName& name : KIND_NAMES) {
        if (type == name.type)
            return name.kind;
    }
    return DeviceKind::Other;
}

IMHandle tolkHandleOf(Core::Device& device)
{
    const auto* access = dynamic_cast<ConcreteTOLKDevice*>(&device);
    return access != nullptr ? access->getHandle() : 0;
}

// The kind alone picks the access class: a NonVantisController is reached through
// ConcreteIMDevice, with no second try through ConcreteTOLKDevice when that cast fails.
IMHandle settingsHandleOf(Core::Device& device)
{
    if (kindOf(device) != DeviceKind::NonVantisController)
        return tolkHandleOf(device);
    const auto* access = dynamic_cast<ConcreteIMDevice*>(&device);
    return access != nullptr ? access->getHandle() : 0;
}

ModuleState moduleState()
{
    CacheMod::_CACHEMOD_SETTINGS settings;
    // One structure carries both question and answer: codes left at their initial value ask, and
    // the call fills in the present settings. WriteCacheSettings uses the same call with codes set
    // in order to change them.
    CacheMod::cacheModModuleSettings(&settings);
    return {settings.cacheMod, settings.virtualState, settings.deviceCacheDefault};
}

DeviceState deviceState(IMHandle handle)
{
    CacheMod::_CACHEMOD_DEVICE_SETTINGS settings;
    settings.handle = handle;
    // Whether the device has a cache state is read from the call's answer, not from a field; the
    // handle must be set first because it selects the device.
    const bool cached = CacheMod::cacheModDeviceSettings(&settings) == ReveVad::Result::success;
    return {cached, settings.deviceCache, settings.contents};
}

void publishArgumentStatus(Core::OperationReturn& result, const char* status, const char* argumentName)
{
    result.PublishAttribute(Core::Attribute(Status::ATTR_NAME_STATUS, Core::AttributeValue(status)));
    result.PublishAttribute(Core::Attribute(Status::ATTR_NAME_ARGUMENT_NAME, Core::AttributeValue(argumentName)));
}

// Success leaves the result as the caller built it. Failure replaces the whole object, so
// attributes published on it earlier are gone.
void publishCallResult(Core::OperationReturn& result, std::uint32_t answer)
{
    if (answer != ReveVad::Result::success)
        result = Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
}

Common::shared_ptr<Core::Capability> stringClass(const char* attributeName, const char* instanceRange)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(
        Core::AttributeValue(attributeName), Core::AttributeValue(Capability::ATTR_VALUE_INSTANCE_TYPE_STRING),
        Core::AttributeValue(Capability::ATTR_VALUE_CARDINALITY_SINGLE),
        Core::AttributeValue(Capability::ATTR_VALUE_ACTION_ABSOLUTE), Core::AttributeValue(instanceRange)));
}

// Callers hang nested classes below the returned instance after it has been published to the
// parent, as the enabling values in WriteCacheSettings show.
Common::shared_ptr<Core::Capability> addInstance(const Common::shared_ptr<Core::Capability>& parent,
                                                 const char* value, bool isDefault, bool isCurrent)
{
    Common::shared_ptr<Core::Capability> instance(
        new CapabilityInstance(Core::AttributeValue(value), isDefault, isCurrent));
    parent->PublishCapability(instance);
    return instance;
}

// Only a reference to the rules is kept, so they must outlive the filter. The operations pass
// constants of namespace scope; a temporary would leave the reference dangling.
CacheOperationFilter::CacheOperationFilter(const FilterRules& rules) : m_rules(rules) {}

Core::FilterReturn CacheOperationFilter::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    if (const char* reason = unavailableReason(*device))
        result.SetUnavailable(reason);
    return result;
}

// The order matters: module and device are asked only once the kind is known to fit, and a null
// return means that no rule failed.
const char* CacheOperationFilter::unavailableReason(Core::Device& device) const
{
    const DeviceKind kind = kindOf(device);
    if (isRemoteController(device) || (m_rules.applicable & kinds(kind)) == 0)
        return Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    const bool root = kind == DeviceKind::Root;
    const ModuleState module = moduleState();
    // The root is exempt when moduleOnAtRoot is false, which lets an operation on the root run
    // while the module is off, such as the one that switches it on.
    if ((m_rules.moduleOnAtRoot || !root) && module.cacheMod != CacheMod::SettingCode::ON)
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHEMOD_DISABLED;
    const IMHandle handle = settingsHandleOf(device);
    if ((m_rules.cachedAtRoot || !root) && !deviceState(handle).cached)
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_NOT_YET_CACHED;
    if (!m_rules.needsHeldWrites)
        return nullptr;
    if (module.virtualState != CacheMod::SettingCode::ON)
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_VIRTUAL_STATE_DISABLED;
    if (!holdsUnsavedWrites(handle))
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_VIRTUAL_STATE_CACHE_EMPTY;
    return nullptr;
}

} // namespace CacheOperations
