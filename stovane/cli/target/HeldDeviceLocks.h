#pragma once

#include <functional>

#include "common/SharedPtr.h"
#include "core/Device.h"

// The storage-system locks this process holds on the devices themselves, so that a signal
// that ends the program (hangup, interrupt, termination) gives them back before the process
// ends: a storage system keeps its lock across the end of its holder. The signal's handler
// only hands the signal on; a thread of its own then releases every held lock, has the
// devices keep what the open command changed, and ends the process, within about a second
// whatever the devices do. A lock is given back only while the transport is free, so that no
// release waits behind a request the device does not answer; a lock that cannot be given back
// so is left to the take-over of the next command from this host. The release never overlaps
// the taking or giving back of a lock: while one of those hangs, the locks are left.
namespace Target::HeldDeviceLocks {

using DevicePtr = Common::shared_ptr<Core::Device>;

// Gives the storage system's lock back on the device.
using GiveBack = void (*)(const DevicePtr& storageSystem);
// Ends the process after the release, with the signal's number.
using ProcessEnd = void (*)(int signalNumber);

// Runs `take`, which asks the storage system for its lock, with the lock counted as held
// meanwhile, so that a signal during the request still gives it back; it stays counted when
// `take` answers true.
bool take(const DevicePtr& storageSystem, GiveBack giveBack, const std::function<bool()>& take);
// Runs `giveBack`, which gives the lock back in the usual way, and forgets the lock.
void giveBack(const DevicePtr& storageSystem, const std::function<void()>& giveBack);

// For the handler of an ending signal (async-signal-safe): true when locks are held and their
// release has been started, so that the handler returns and the process ends once they are
// given back; false when no lock is held or a release is already under way, and the handler
// ends the process itself.
bool endAfterRelease(int signalNumber);
// How the process ends after the release; set once at start-up.
void setProcessEnd(ProcessEnd end);
// Waits, for a process about to end by itself, while a release started by a signal runs: that
// release ends the process.
void waitForRelease();

} // namespace Target::HeldDeviceLocks
