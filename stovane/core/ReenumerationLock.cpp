/*
 * Counts the open ReenumerationLock blocks of each thread and holds Device::reenumMutex from the
 * first to the last of them. A debug XML request made meanwhile waits in a second thread-local
 * variable, and the outermost destructor carries it out before it unlocks.
 */
#include "core/ReenumerationLock.h"

#include "common/ApplicationName.h"
#include "common/OutputStream.h"
#include "common/ProcessMutex.h"
#include "core/Device.h"
#include "core/VisitorDebugXML.h"

namespace Core {

namespace {

thread_local unsigned heldDepth = 0;
thread_local Common::shared_ptr<Device> pendingDebugXML;

// The top of the tree that holds the device.
Common::shared_ptr<Device> TreeTop(Common::shared_ptr<Device> device)
{
    while (device && device->HasParent()) {
        Common::shared_ptr<Device> parent = device->GetParent();
        // The parent can be gone although HasParent said yes; the last device reached then counts
        // as the top.
        if (!parent) {
            break;
        }
        device = parent;
    }
    return device;
}

// Rewrites the debug XML file with the whole tree that holds the device.
void WriteDebugXML(const Common::shared_ptr<Device>& device)
{
    Common::shared_ptr<Device> top = TreeTop(device);
    if (!top) {
        return;
    }
    Common::shared_ptr<Common::OutputStream> file(
        new Common::OutputStreamToFile(Common::getApplicationName() + ".xml", false));
    ::VisitorDebugXML visitor(file);
    visitor.Visit(top.get());
}

}  // namespace

ReenumerationLock::ReenumerationLock()
{
    // Only the step from 0 to 1 locks. A nested block goes from 1 to 2 and back to 1, leaving the
    // mutex to the outer block.
    if (heldDepth == 0) {
        Device::reenumMutex->lock();
    }
    ++heldDepth;
}

ReenumerationLock::~ReenumerationLock()
{
    --heldDepth;
    if (heldDepth != 0) {
        return;
    }
    if (pendingDebugXML) {
        Common::shared_ptr<Device> device = pendingDebugXML;
        // Emptied before the writing, so the thread does not keep the device alive or write it
        // again at a later release.
        pendingDebugXML.reset();
        WriteDebugXML(device);
    }
    Device::reenumMutex->unlock();
}

bool ReenumerationLock::IsHeldByCurrentThread()
{
    return heldDepth != 0;
}

void ReenumerationLock::WriteDebugXMLOnRelease(const Common::shared_ptr<Device>& device)
{
    if (heldDepth == 0) {
        WriteDebugXML(device);
        return;
    }
    pendingDebugXML = device;
}

}  // namespace Core
