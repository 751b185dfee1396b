#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/FilterReturn.h"

// The availability tests that the stop of an erase and the return of an erased drive to
// service share. Each answers whether the operation is still available, having set the
// reason on the result when it is not.
namespace Operations::EraseFilterSteps {

// A device at a remote location: not applicable.
bool notRemote(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& result);

// A device that is a data drive of a split-mirror backup array, orphaned or not.
bool notInBackupArray(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& result);

// The controller's status, then its virtual-state cache.
bool controllerReady(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& result);

// A device without an erase status: no erase is running.
bool hasEraseStatus(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& result);

bool eraseCompleted(const Core::Device& device);

} // namespace Operations::EraseFilterSteps
