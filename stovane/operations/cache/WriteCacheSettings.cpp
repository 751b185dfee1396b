/*
 * Writes cache settings at the level the device stands for: the root takes the module-wide
 * settings, a controller its own device cache, and a storage system hands the same arguments to
 * the array controllers below it. Each path checks its required arguments before it calls the
 * cache module, and codeFor turns the arguments into setting codes. GetCapability reads the
 * present settings and offers a matching tree, in which arguments that matter only on enabling sit
 * below the enabling value.
 */
#include "operations/cache/WriteCacheSettings.h"

#include "core/DeviceFinder.h"
#include "interface/CacheModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "transport/CacheReadingPoints.h"
#include "transport/CacheSettings.h"

namespace Operations {

namespace {

namespace Names = Interface::CacheMod::ArrayController;
namespace RootNames = Interface::CacheMod::ModRoot;
namespace Range = Interface::MAVEMod::Capability;
using namespace CacheOperations;
using CacheMod::SettingCode::OFF;
using CacheMod::SettingCode::ON;

// With all three flags false the root passes whatever the module's state, so the module can be
// switched on from off. On the other kinds the filter still demands that the module is on and that
// the device has a cache state.
constexpr FilterRules RULES = {kinds(DeviceKind::Root, DeviceKind::ArrayController, DeviceKind::StorageSystem,
                                     DeviceKind::NonVantisController),
                               false, false, false};

const char* ARGUMENT_MISSING = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING;

// 2 when the argument is the enabling value, else 1; 0 (no change) when it is absent.
std::uint8_t codeFor(const Core::DeviceOperation& operation, const char* name, const char* enabled)
{
    if (!operation.HasArgument(name))
        return CacheMod::SettingCode::ASK;
    // Any value other than the enabling one counts as disabling; the text is not checked against
    // the disabling name.
    return operation.GetArgumentValueFor(name) == enabled ? ON : OFF;
}

// Disabling needs only the first argument, while enabling needs all three. Enabled with virtual
// state disabled and device default enabled sends the codes 2, 1 and 2; disabled alone sends 1, 0
// and 0, so the two other settings stay unchanged.
Core::OperationReturn writeModuleSettings(const Core::DeviceOperation& operation)
{
    Core::OperationReturn result;
    if (!operation.HasArgument(RootNames::ATTR_NAME_CACHEMOD)) {
        publishArgumentStatus(result, ARGUMENT_MISSING, RootNames::ATTR_NAME_CACHEMOD);
        return result;
    }
    const bool enabling = operation.GetArgumentValueFor(RootNames::ATTR_NAME_CACHEMOD) ==
                          RootNames::ATTR_VALUE_CACHEMOD_ENABLED;
    if (enabling) {
        // Publishing replaces: with both missing the later name stands.
        for (const char* needed : {RootNames::ATTR_NAME_VIRTUAL_STATE, RootNames::ATTR_NAME_DEVICE_CACHE_DEFAULT}) {
            if (!operation.HasArgument(needed))
                publishArgumentStatus(result, ARGUMENT_MISSING, needed);
        }
        // A missing argument has replaced the initial SUCCESS by now, so this one test covers both
        // names and nothing is written on a partial request.
        if (!result.IsSuccess())
            return result;
    }
    CacheMod::_CACHEMOD_SETTINGS settings;
    settings.cacheMod = enabling ? ON : OFF;
    // Both codes are taken from the arguments on disabling as well, so values given along with it
    // are still sent.
    settings.virtualState =
        codeFor(operation, RootNames::ATTR_NAME_VIRTUAL_STATE, RootNames::ATTR_VALUE_VIRTUAL_STATE_ENABLED);
    settings.deviceCacheDefault = codeFor(operation, RootNames::ATTR_NAME_DEVICE_CACHE_DEFAULT,
                                          RootNames::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED);
    settings.inheritance = ON;
    publishCallResult(result, CacheMod::cacheModModuleSettings(&settings));
    return result;
}

Core::OperationReturn writeDeviceCacheSettings(const Core::DeviceOperation& operation, IMHandle handle)
{
    Core::OperationReturn result;
    if (!operation.HasArgument(Names::ATTR_NAME_DEVICE_CACHE)) {
        publishArgumentStatus(result, ARGUMENT_MISSING, Names::ATTR_NAME_DEVICE_CACHE);
        return result;
    }
    CacheMod::_CACHEMOD_DEVICE_SETTINGS settings;
    settings.handle = handle;
    // The argument is known to be present here, so the code is ON or OFF and not the asking one.
    settings.deviceCache = codeFor(operation, Names::ATTR_NAME_DEVICE_CACHE, Names::ATTR_VALUE_DEVICE_CACHE_ENABLED);
    // Clearing is considered only together with enabling; on disabling, the clear argument is
    // ignored and contents keeps its initial value. Any value but TRUE sends the asking code,
    // which requests no clearing.
    if (settings.deviceCache == ON && operation.HasArgument(Names::ATTR_NAME_CLEAR_DEVICE_CACHE))
        settings.contents = operation.GetArgumentValueFor(Names::ATTR_NAME_CLEAR_DEVICE_CACHE) ==
                                    Names::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE
                                ? CacheMod::cacheModContentsBeforeReenumerate(handle)
                                : CacheMod::ContentsCode::ASK;
    publishCallResult(result, CacheMod::cacheModDeviceSettings(&settings));
    return result;
}

// Every array controller below the storage system, in the finder's order; the result of
// the last one, SUCCESS when there is none.
Core::OperationReturn writeStorageSystemSettings(const Core::DeviceOperation& operation, Core::Device& system)
{
    Core::DeviceFinder finder(system.GetSharedPtr());
    // The criterion admits array controllers only, so a NonVantisController below the system is
    // not written. It is also why tolkHandleOf is enough in the loop: settingsHandleOf would give
    // the same handle for this kind.
    finder.AddCriterion(Core::Attribute(
        Interface::MAVEMod::Device::ATTR_NAME_TYPE,
        Core::AttributeValue(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
    Common::list<Common::shared_ptr<Core::Device>> controllers;
    finder.Find(controllers, Core::DeviceFinder::DIRECTION_DOWN);
    Core::OperationReturn result;
    for (const Common::shared_ptr<Core::Device>& controller : controllers) {
        // A refused or failed controller does not end the loop, so the ones after it are still
        // written.
        result = writeDeviceCacheSettings(operation, tolkHandleOf(*controller));
    }
    return result;
}

// In each addInstance call the first flag marks the fixed default and the second the present
// setting, and the two may fall on different values. With the module off, DISABLED is current
// while ENABLED remains the default.
Common::shared_ptr<Core::Capability> moduleCapability()
{
    const ModuleState module = moduleState();
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    const auto cacheMod = stringClass(RootNames::ATTR_NAME_CACHEMOD, Range::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    addInstance(cacheMod, RootNames::ATTR_VALUE_CACHEMOD_DISABLED, false, module.cacheMod == OFF);
    const auto enabled = addInstance(cacheMod, RootNames::ATTR_VALUE_CACHEMOD_ENABLED, true, module.cacheMod == ON);
    const auto virtualState =
        stringClass(RootNames::ATTR_NAME_VIRTUAL_STATE, Range::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    addInstance(virtualState, RootNames::ATTR_VALUE_VIRTUAL_STATE_DISABLED, true, module.virtualState == OFF);
    addInstance(virtualState, RootNames::ATTR_VALUE_VIRTUAL_STATE_ENABLED, false, module.virtualState == ON);
    // Nesting below the enabling value mirrors writeModuleSettings, which demands this argument
    // and the device default only when the module is being enabled.
    enabled->PublishCapability(virtualState);
    const auto deviceDefault =
        stringClass(RootNames::ATTR_NAME_DEVICE_CACHE_DEFAULT, Range::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    addInstance(deviceDefault, RootNames::ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED, false,
                module.deviceCacheDefault == OFF);
    addInstance(deviceDefault, RootNames::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED, true,
                module.deviceCacheDefault == ON);
    enabled->PublishCapability(deviceDefault);
    root->PublishCapability(cacheMod);
    return root;
}

Common::shared_ptr<Core::Capability> deviceCapability(IMHandle handle)
{
    const DeviceState device = deviceState(handle);
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    const auto deviceCache = stringClass(Names::ATTR_NAME_DEVICE_CACHE, Range::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    addInstance(deviceCache, Names::ATTR_VALUE_DEVICE_CACHE_DISABLED, false, device.deviceCache == OFF);
    const auto enabled = addInstance(deviceCache, Names::ATTR_VALUE_DEVICE_CACHE_ENABLED, true, device.deviceCache == ON);
    // Clearing is offered only while the cache holds entries. Neither of its values is marked
    // current, since it is a one-time action and not a stored setting.
    if (device.contents == CacheMod::ContentsCode::HOLDS_ENTRIES) {
        const auto clear = stringClass(Names::ATTR_NAME_CLEAR_DEVICE_CACHE, Range::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
        addInstance(clear, Names::ATTR_VALUE_CLEAR_DEVICE_CACHE_FALSE, true, false);
        addInstance(clear, Names::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE, false, false);
        enabled->PublishCapability(clear);
    }
    root->PublishCapability(deviceCache);
    return root;
}

} // namespace

WriteCacheSettings::WriteCacheSettings()
    : WriteOperation(Names::OPERATION_WRITE_CACHE_SETTINGS, nullptr, OPERATION_FLAGS)
{
}

Core::OperationReturn WriteCacheSettings::Visit(Core::Device* device)
{
    switch (kindOf(*device)) {
    case DeviceKind::Root:
        return writeModuleSettings(*this);
    case DeviceKind::StorageSystem:
        return writeStorageSystemSettings(*this, *device);
    case DeviceKind::ArrayController:
    case DeviceKind::NonVantisController:
        return writeDeviceCacheSettings(*this, settingsHandleOf(*device));
    default:
        // Kinds outside RULES change nothing and get the initial result, which reads as SUCCESS.
        return Core::OperationReturn();
    }
}

Common::shared_ptr<Core::Capability> WriteCacheSettings::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    // Storage systems share the device form with the controllers, because Visit applies the same
    // device cache arguments to each controller below them.
    if (kindOf(*device) == DeviceKind::Root)
        return moduleCapability();
    return deviceCapability(settingsHandleOf(*device));
}

Common::shared_ptr<Core::Filter> WriteCacheSettings::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new CacheOperationFilter(RULES));
}

} // namespace Operations
