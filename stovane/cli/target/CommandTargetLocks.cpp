#include "cli/target/CommandTarget.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/target/HeldDeviceLocks.h"
#include "cli/target/StorageSystemLocks.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceOperation.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Locking = Interface::ConfigMod::StorageSystem;

constexpr const char LOCKED_BY_OTHER[] = " is locked by another instance of ZAM.";
constexpr const char LOCKED_BY_OTHER_SINCE[] = " is locked by another instance of ZAM: its lock file ";
constexpr const char NOT_LOCKED[] = " could not be locked: its lock file ";
constexpr const char LOCK_REQUEST_FAILED[] = " could not be locked: its lock request failed.";
constexpr const char NOT_UNLOCKED[] = " could not be unlocked.";
constexpr const char UNLOCK_FAILED[] = "An internal error occurred while unlocking ";
// The command words that take the lock flag but change nothing: a target's help, a target
// alone, and the resolution of a set target, which has no command word.
constexpr const char* READING_COMMAND_WORDS[] = {"help", "target", ""};

// The unique id the device was published with; it stays the same when the device leaves the
// tree, so a lock is given back under the name it was taken with.
std::string identityOf(const DevicePtr& device)
{
    const std::string published = textOf(device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    return published.empty() ? toStd(device->GetUniqueID()) : published;
}

std::string displayName(const DevicePtr& device) { return toStd(getDeviceDisplayName(device)); }

bool isStorageSystem(const DevicePtr& device)
{
    return isOfType(device, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) ||
           device->HasOperation(Locking::OPERATION_WRITE_LOCK_STORAGE_SYSTEM);
}

Target::StorageSystemLocks::Kind kindOf(const DevicePtr& holder)
{
    return isStorageSystem(holder) ? Target::StorageSystemLocks::Kind::storageSystem : Target::StorageSystemLocks::Kind::controller;
}

// The end of the message after the device's name when this machine's lock was not taken:
// another holder is told apart from a lock file that cannot be used.
std::string refusalOf(const Target::StorageSystemLocks::Acquisition& acquisition, const DevicePtr& holder)
{
    const Target::StorageSystemLocks::Kind kind = kindOf(holder);
    const std::string path = Target::StorageSystemLocks::lockFilePath(identityOf(holder), kind);
    switch (acquisition.outcome) {
    case Target::StorageSystemLocks::Outcome::linkAtLockFile:
        return NOT_LOCKED + path + " is a link, which is not followed.";
    case Target::StorageSystemLocks::Outcome::notRegularFile:
        return NOT_LOCKED + path + " is not a regular file.";
    case Target::StorageSystemLocks::Outcome::lockFileUnusable:
        return NOT_LOCKED + path + " cannot be used (" + std::strerror(acquisition.error) + ").";
    default:
        break;
    }
    if (kind == Target::StorageSystemLocks::Kind::storageSystem) {
        return LOCKED_BY_OTHER;
    }
    return LOCKED_BY_OTHER_SINCE + path + " stayed held for " + Target::StorageSystemLocks::waitText() + ".";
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

// The storage system's own lock, where it offers one: the end of the message after its name
// when the lock is not held, empty when it is. It is held when the storage system answers
// that this instance has it (or says nothing about who has it). Otherwise it is let go again
// should the storage system have given it to this instance meanwhile, and the message tells a
// lock that another holder has from a request that failed (its answer cut short or unreadable
// among them).
std::string boxLockRefusal(const DevicePtr& storageSystem)
{
    if (!storageSystem->HasOperation(Locking::OPERATION_WRITE_LOCK_STORAGE_SYSTEM)) {
        return std::string();
    }
    const Core::OperationReturn result = perform(storageSystem, Locking::OPERATION_WRITE_LOCK_STORAGE_SYSTEM);
    if (result.IsSuccess() && (!hasAttribute(storageSystem, Locking::ATTR_NAME_LOCK_STATE) ||
                               isLockState(storageSystem, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS))) {
        return std::string();
    }
    reenumerateQuickly(storageSystem);
    if (storageSystem->HasOperation(Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM) &&
        isLockState(storageSystem, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_THIS)) {
        perform(storageSystem, Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM);
    }
    return result.IsSuccess() ? LOCKED_BY_OTHER : LOCK_REQUEST_FAILED;
}

// The release of a lock that a signal ends the program with: as the end of a command gives it
// back, without messages.
void giveBackOnSignal(const DevicePtr& storageSystem)
{
    if (!storageSystem->Exists()) {
        return;
    }
    reenumerateQuickly(storageSystem);
    if (storageSystem->HasOperation(Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM)) {
        perform(storageSystem, Locking::OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM);
    }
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
        ApplicationReenumeratePredicate predicate(Common::YUDCommon::sm_SEPDefaultDiscoveryDisabled);
        ReenumerateDevice(storageSystem, false, predicate);
        return;
    }
    target.reportErrorIf(hasAttribute(storageSystem, Locking::ATTR_NAME_LOCK_STATE) &&
                             !isLockState(storageSystem, Locking::ATTR_VALUE_LOCK_STATE_LOCKED_BY_NONE),
                         displayName(storageSystem) + NOT_UNLOCKED);
}

} // namespace

// The locks of the controllers the last resolution accepted, taken again where they were
// given back; each refusal is reported under the name of the device whose lock it is.
void CTarget::lockStorageSystems()
{
    if ((!m_devices.empty() && !m_devices.front().device) || !m_changesConfiguration) {
        return;
    }
    m_lockRefusals.clear();
    lockInOrder(m_controllers);
    DeviceList reported;
    for (const DevicePtr& controller : m_controllers) {
        const DevicePtr holder = lockHolderOf(controller);
        const auto refusal = holder ? m_lockRefusals.find(holder.get()) : m_lockRefusals.end();
        if (refusal != m_lockRefusals.end() && !holds(reported, holder)) {
            reported.push_back(holder);
            reportErrorIf(true, displayName(holder) + refusal->second);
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
    const DeviceList controllers = m_lockedControllers;
    m_lockedControllers.clear();
    for (const DevicePtr& controller : controllers) {
        releaseControllerLock(controller);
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
    return storageSystem && isStorageSystem(storageSystem);
}

bool CTarget::changesControllers(const std::string& commandWord)
{
    return std::none_of(std::begin(READING_COMMAND_WORDS), std::end(READING_COMMAND_WORDS),
                        [&](const char* word) { return commandWord == word; });
}

CTarget::DevicePtr CTarget::lockHolderOf(const DevicePtr& controller) const
{
    const DevicePtr storageSystem = CMFacade().getStorageSystem(controller);
    if (isLockable(storageSystem)) {
        return storageSystem;
    }
    return m_locksControllers && controller ? controller : DevicePtr();
}

bool CTarget::holdsLockOf(const DevicePtr& holder) const
{
    return holds(m_lockedStorageSystems, holder) || holds(m_lockedControllers, holder);
}

void CTarget::lockInOrder(const DeviceList& controllers)
{
    if (!m_changesConfiguration) {
        return;
    }
    std::vector<std::pair<std::string, DevicePtr>> wanted;
    for (const DevicePtr& controller : controllers) {
        const DevicePtr holder = lockHolderOf(controller);
        if (!holder || holdsLockOf(holder)) {
            continue;
        }
        const std::string path = Target::StorageSystemLocks::lockFilePath(identityOf(holder), kindOf(holder));
        if (std::none_of(wanted.begin(), wanted.end(), [&](const auto& entry) { return entry.first == path; })) {
            wanted.emplace_back(path, holder);
        }
    }
    std::sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const Target::StorageSystemLocks::Clock::time_point deadline = Target::StorageSystemLocks::Clock::now() + Target::StorageSystemLocks::wait();
    for (const auto& [path, holder] : wanted) {
        if (!takeLock(holder, deadline)) {
            m_lockRefusals[holder.get()] = m_lockRefusal;
        }
    }
}

bool CTarget::takeLock(const DevicePtr& holder, Target::StorageSystemLocks::Clock::time_point deadline)
{
    if (kindOf(holder) == Target::StorageSystemLocks::Kind::controller) {
        return takeControllerLock(holder, deadline);
    }
    return takeStorageSystemLock(holder, deadline);
}

bool CTarget::takeStorageSystemLock(const DevicePtr& storageSystem, Target::StorageSystemLocks::Clock::time_point deadline)
{
    const std::string identity = identityOf(storageSystem);
    const Target::StorageSystemLocks::Acquisition acquisition =
        Target::StorageSystemLocks::take(identity, Target::StorageSystemLocks::Kind::storageSystem, deadline);
    if (acquisition.outcome != Target::StorageSystemLocks::Outcome::held) {
        m_lockRefusal = refusalOf(acquisition, storageSystem);
        return false;
    }
    std::string refusal;
    const bool held = Target::HeldDeviceLocks::take(storageSystem, giveBackOnSignal, [&] {
        refusal = boxLockRefusal(storageSystem);
        return refusal.empty();
    });
    if (!held) {
        Target::StorageSystemLocks::release(identity);
        m_lockRefusal = refusal;
        return false;
    }
    m_lockedStorageSystems.push_back(storageSystem);
    return true;
}

bool CTarget::takeControllerLock(const DevicePtr& controller, Target::StorageSystemLocks::Clock::time_point deadline)
{
    const Target::StorageSystemLocks::Acquisition acquisition =
        Target::StorageSystemLocks::take(identityOf(controller), Target::StorageSystemLocks::Kind::controller, deadline);
    if (acquisition.outcome != Target::StorageSystemLocks::Outcome::held) {
        m_lockRefusal = refusalOf(acquisition, controller);
        return false;
    }
    m_lockedControllers.push_back(controller);
    return true;
}

// The machine's lock is given back also for a storage system that has left the tree.
void CTarget::releaseLock(const DevicePtr& storageSystem)
{
    Target::HeldDeviceLocks::giveBack(storageSystem, [&] {
        if (storageSystem->Exists()) {
            releaseBoxLock(*this, storageSystem);
        }
    });
    Target::StorageSystemLocks::release(identityOf(storageSystem));
}

void CTarget::releaseControllerLock(const DevicePtr& controller)
{
    Target::StorageSystemLocks::release(identityOf(controller), Target::StorageSystemLocks::Kind::controller);
}

void CTarget::releaseUnusedLocks()
{
    DeviceList used;
    for (const DevicePtr& controller : m_controllers) {
        appendOnce(used, lockHolderOf(controller));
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
    const DeviceList controllers = m_lockedControllers;
    m_lockedControllers.clear();
    for (const DevicePtr& controller : controllers) {
        if (holds(used, controller)) {
            m_lockedControllers.push_back(controller);
        } else {
            releaseControllerLock(controller);
        }
    }
}
