/*
 * Sorts the device about to be re-enumerated by kind and passes each controller concerned to
 * clearControllerCacheBeforeReenumerate. A storage system fans out to the array controllers found
 * below it, the root is left alone, and any other device counts only if it is a
 * ConcreteTOLKDevice. The function for one controller checks the module state again itself, so it
 * does not depend on the event handler having done so.
 */
#include "operations/cache/OnBeforeReenumerateHandler.h"

#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "operations/cache/CacheOperationSupport.h"
#include "transport/CacheReadingPoints.h"
#include "transport/CacheSettings.h"
#include "transport/ConcreteTOLKDevice.h"

namespace {

void clearControllersBelow(const Common::shared_ptr<Core::Device>& storageSystem)
{
    Core::DeviceFinder finder(storageSystem);
    finder.AddCriterion(Core::Attribute(
        Interface::MAVEMod::Device::ATTR_NAME_TYPE,
        Core::AttributeValue(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
    Common::list<Common::shared_ptr<Core::Device>> controllers;
    finder.Find(controllers, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& controller : controllers) {
        if (auto* access = dynamic_cast<ConcreteTOLKDevice*>(controller.get()))
            clearControllerCacheBeforeReenumerate(access);
    }
}

} // namespace

void OnBeforeReenumerateHandler::OnDeviceEvent(Common::shared_ptr<Core::Device> device)
{
    // The null test has to come before the switch, which dereferences the device.
    if (!CacheMod::isCacheModEnabled() || CacheMod::isVirtualStateEnabled() || !device)
        return;
    switch (CacheOperations::kindOf(*device)) {
    case CacheOperations::DeviceKind::Root:
        return;
    case CacheOperations::DeviceKind::StorageSystem:
        clearControllersBelow(device);
        return;
    default:
        if (auto* access = dynamic_cast<ConcreteTOLKDevice*>(device.get()))
            clearControllerCacheBeforeReenumerate(access);
    }
}

void clearControllerCacheBeforeReenumerate(ConcreteTOLKDevice* controller)
{
    CacheMod::_CACHEMOD_SETTINGS module;
    if (CacheMod::cacheModModuleSettings(&module) != ReveVad::Result::success ||
        module.cacheMod != CacheMod::SettingCode::ON || module.virtualState != CacheMod::SettingCode::OFF)
        return;
    CacheMod::_CACHEMOD_DEVICE_SETTINGS device;
    device.handle = controller->getHandle();
    if (CacheMod::cacheModDeviceSettings(&device) != ReveVad::Result::success ||
        device.deviceCache != CacheMod::SettingCode::ON)
        return;
    // The structure still holds the handle and the ON just read, so the second call restates the
    // device cache setting and adds only the contents code.
    device.contents = CacheMod::cacheModContentsBeforeReenumerate(device.handle);
    CacheMod::cacheModDeviceSettings(&device);
}
