#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

namespace Schema {

// The controller-level device the given device belongs to, looked for from the device itself
// up through its parents: the nearest storage system; when there is none, the nearest array
// controller; when there is none, the nearest host bus adapter; empty when none exists.
Common::shared_ptr<Core::Device> findOwningController(const Common::shared_ptr<Core::Device>& device);

// The array controller that serves the device: the device itself when it is one, else its
// owning controller when that is one, else the first array controller at or below the owning
// controller (a storage system or a host bus adapter); empty when there is none.
Common::shared_ptr<Core::Device> findArrayController(const Common::shared_ptr<Core::Device>& device);

// The unique ID of the owning controller of the device's parent, the prefix of the IDs of
// devices that belong to a controller; the empty text for a device without a parent or
// without an owner above it (a detached clone).
Common::string ownerUniqueID(const Core::Device& device);

}  // namespace Schema
