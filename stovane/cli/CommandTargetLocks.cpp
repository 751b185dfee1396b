#include "cli/CommandTarget.h"

#include <cstring>

#include "cli/CMFacade.h"
#include "cli/DeviceDisplayNameLookup.h"
#include "cli/DeviceQueries.h"
#include "cli/StorageSystemLocks.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceOperation.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace DeviceQueries;
namespace Locking = Interface::ConfigMod::StorageSystem;

constexpr const char LOCKED_BY_OTHER[] = " is locked by another instance of ZAM.";
constexpr const char NOT_LOCKED[] = " could not be locked: its lock file ";
constexpr const char NOT_UNLOCKED[] = " could not be unlocked.";
constexpr const char UNLOCK_FAILED[] = "An internal error occurred while unlocking ";

// The unique id the storage system was published with; it stays the same when the device
// leaves the tree, so a lock is given back under the name it was taken with.
std::string identityOf(const DevicePtr& storageSystem)
{
    const std::string published = textOf(storageSystem, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    return published.empty() ? toStd(storageSystem->GetUniqueID()) : published;
}

std::string displayName(const DevicePtr& device) { return toStd(getDeviceDisplayName(device)); }

// The end of the message after the storage system's name when this machine's lock was not
// taken: another holder is told apart from a lock file that cannot be used.
std::string refusalOf(const StorageSystemLocks::Acquisition& acquisition, const std::string& identity)
{
    const std::string path = StorageSystemLocks::lockFilePath(identity);
    switch (acquisition.outcome) {
    case StorageSystemLocks::Outcome::linkAtLockFile:
        return NOT_LOCKED + path + " is a link, which is not followed.";
    case StorageSystemLocks::Outcome::lockFileUnusable:
        return NOT_LOCKED + path + " cannot be used (" + std::strerror(acquisition.error) + ").";
    default:
        return LOCKED_BY_OTHER;
    }
}

Core::OperationReturn perform(const DevicePtr& device, const char* operation)
{
    return device->PerformOperation(device->GetOperation(operation));
}

void reenumerateQuickly(DevicePtr storageSystem)
{
    TopLevelReenumeratePredicate predicate(CYUDModRoot::GetModRoot(false));
    ReenumerateDevice(storageSystem, true, predicate);
}

bool isLockState(const DevicePtr& storageSystem, const char* value)
{
    return hasValue(storageSystem, Locking::ATTR_NAME_LOCK_STATE, value);
}

// The storage system's own lock, where it offers one: held when it answers that this
// instance has it (or says nothing about who has it). A lock that another holder has is
// let go again should the storage system have given it to this instance meanwhile.
bool takeBoxLock(const DevicePtr& storageSystem)
{
    if (!storageSystem->HasOperation(Locking::OPERATION_WRITE_LOCK_STORAGE_SYSTEM)) {
        return true;
    }
    const Core::OperationReturn result = perform(storageSystem, Locking::OPERATION_WRITE_LOCK_STORAGE_SYSTEM);
    if (result.IsSuccess() && (!hasAttribute(storageSystem, Locking::ATTR_NAME_LOCK_STATE) ||
                               isLockState(storageSystem, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS))) {
        return true;
    }
    reenumerateQuickly(storageSystem);
    if (storageSystem->HasOperation(Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM) &&
        isLockState(storageSystem, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS)) {
        perform(storageSystem, Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM);
    }
    return false;
}

void releaseBoxLock(CTarget& target, DevicePtr storageSystem)
{
    reenumerateQuickly(storageSystem);
    if (!storageSystem->HasOperation(Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM)) {
        return;
    }
    const Core::OperationReturn result = perform(storageSystem, Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM);
    if (!result.IsSuccess()) {
        target.reportErrorIf(true, UNLOCK_FAILED + displayName(storageSystem));
        ApplicationReenumeratePredicate predicate(YUDCommon::sm_SEPDefaultDiscoveryDisabled);
        ReenumerateDevice(storageSystem, false, predicate);
        return;
    }
    target.reportErrorIf(hasAttribute(storageSystem, Locking::ATTR_NAME_LOCK_STATE) &&
                             !isLockState(storageSystem, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_NONE),
                         displayName(storageSystem) + NOT_UNLOCKED);
}

} // namespace

void CTarget::lockStorageSystems()
{
    if ((!m_devices.empty() && !m_devices.front().device) || !m_changesConfiguration) {
        return;
    }
    const CMFacade facade;
    for (const DevicePtr& controller : m_controllers) {
        const DevicePtr storageSystem = facade.getStorageSystem(controller);
        if (!isLockable(storageSystem) || holds(m_lockedStorageSystems, storageSystem)) {
            continue;
        }
        if (!takeLock(storageSystem)) {
            reportErrorIf(true, displayName(storageSystem) + m_lockRefusal);
        }
    }
}

// Every recorded lock is given back, whatever the outcome of the others.
void CTarget::unlockStorageSystems()
{
    const DeviceList locked = m_lockedStorageSystems;
    m_lockedStorageSystems.clear();
    for (const DevicePtr& storageSystem : locked) {
        releaseLock(storageSystem);
    }
}

void CTarget::rescan(bool quick)
{
    TopLevelReenumeratePredicate predicate(CYUDModRoot::sm_pModroot);
    CYUDModRoot::Rescan(quick, predicate);
}

// Storage systems are locked; a controller outside one is not.
bool CTarget::isLockable(const DevicePtr& storageSystem)
{
    return isOfType(storageSystem, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) ||
           (storageSystem && storageSystem->HasOperation(Locking::OPERATION_WRITE_LOCK_STORAGE_SYSTEM));
}

bool CTarget::takeLock(const DevicePtr& storageSystem)
{
    const std::string identity = identityOf(storageSystem);
    const StorageSystemLocks::Acquisition acquisition = StorageSystemLocks::take(identity);
    if (acquisition.outcome != StorageSystemLocks::Outcome::held) {
        m_lockRefusal = refusalOf(acquisition, identity);
        return false;
    }
    if (!takeBoxLock(storageSystem)) {
        StorageSystemLocks::release(identity);
        m_lockRefusal = LOCKED_BY_OTHER;
        return false;
    }
    m_lockedStorageSystems.push_back(storageSystem);
    return true;
}

// The machine's lock is given back also for a storage system that has left the tree.
void CTarget::releaseLock(const DevicePtr& storageSystem)
{
    if (storageSystem->Exists()) {
        releaseBoxLock(*this, storageSystem);
    }
    StorageSystemLocks::release(identityOf(storageSystem));
}

void CTarget::releaseUnusedLocks()
{
    const CMFacade facade;
    DeviceList used;
    for (const DevicePtr& controller : m_controllers) {
        used.push_back(facade.getStorageSystem(controller));
    }
    const DeviceList locked = m_lockedStorageSystems;
    m_lockedStorageSystems.clear();
    for (const DevicePtr& storageSystem : locked) {
        if (holds(used, storageSystem)) {
            m_lockedStorageSystems.push_back(storageSystem);
        } else {
            releaseLock(storageSystem);
        }
    }
}
