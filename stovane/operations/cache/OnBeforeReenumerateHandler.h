#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/DeviceEventPublisher.h"

class ConcreteTOLKDevice;

// Empties the command caches of the array controllers concerned before the device tree
// re-enumerates a device, so that the rediscovery reads the controllers again: the
// re-enumerated controller itself, or every array controller below a re-enumerated storage
// system, each with the descendants that inherit its setting. Only while the cache module
// is on and the virtual state is off.
class OnBeforeReenumerateHandler : public Core::DeviceEventSubscriber {
public:
    void OnDeviceEvent(Common::shared_ptr<Core::Device> device) override;
};

// The work for one controller: only when its device cache is on.
void clearControllerCacheBeforeReenumerate(ConcreteTOLKDevice* controller);
