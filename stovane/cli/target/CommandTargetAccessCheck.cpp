/*
 * Decides which of the controllers found for a command may be used, and prints or reports why the
 * others may not. Candidates pass through two rounds: the first drops second paths, takes the
 * locks and judges each controller's state; the second re-enumerates the survivors where asked and
 * looks for unsupported drives. Refusals go to standard output and set a flag, while errors go
 * through CError and empty the device list. Re-enumeration outcomes are kept per device, so later
 * rereads by a command reuse them. A reading command on all controllers instead collects its
 * communication failures, which reportUnreadControllers must turn into errors at the end.
 */
#include "cli/target/CommandTarget.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/PhysicalDriveList.h"
#include "cli/facade/UnreadInformationLines.h"
#include "cli/grammar/TargetWords.h"
#include "cli/output/ErrorReporter.h"
#include "cli/output/TextWrap.h"
#include "cli/target/ControllerWarnings.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigurationReadNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Result = Interface::MAVEMod::OperationReturn;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr const char FIRMWARE_PREFIX[] = "FIRMWARE UPGRADE REQUIRED: ";
constexpr const char APPLICATION_PREFIX[] = "APPLICATION UPGRADE REQUIRED: ";
constexpr const char CACHE_PREFIX[] = "CACHE STATUS PROBLEM DETECTED: ";
constexpr const char WARNING_PREFIX[] = "Warning: ";

constexpr const char FIRMWARE_DATA_LOSS[] =
    "The firmware running on this controller has a known potential for data loss that can occur while executing a "
    "surface analysis scan. This controller cannot be configured until the firmware is upgraded to version 2.08 or "
    "later. The affected controllers are the Waldrimont models running firmware version 2.04.";
constexpr const char NEWER_CONFIGURATION[] =
    "This controller has been configured with a more recent version of software.\n"
    "To prevent data loss, configuration changes to this controller are not allowed.\n"
    "Please upgrade to the latest version to be able to continue to configure this controller.";
constexpr const char CACHE_HAS_PROBLEM[] =
    "The cache on this controller has a problem.\n"
    "To prevent data loss, configuration changes to this controller are not allowed.\n"
    "Please replace the cache to be able to continue to configure this controller.";
constexpr const char CACHE_MODULE_DETACHED[] =
    "The controller is disabled because the cache module is not attached. Please re-attach the cache module to "
    "re-enable the controller.";
constexpr const char INCOMPATIBLE_CACHE_MODULE[] =
    "Incompatible Cache Module attached to this controller. Access to all storage connected to this controller has "
    "been disabled. Replace the Cache Module to re-enable all storage.";
constexpr const char SURFACE_ANALYSIS_FIRMWARE[] =
    "A firmware update is recommended for this controller to prevent rare potential data write errors on a RAID 1 "
    "or RAID 1+0 volume in a scenario of concurrent background surface analysis and I/O write operations.  Refer to "
    "the customer advisory on this issue for the firmware versions that correct it.";
constexpr const char RAID5_WITHOUT_CACHE[] =
    "RAID 5 Logical Volume detected without a cache module. Performance will be degraded.";
// Used where no slot is known for the controller, so the message cannot name it as
// communicationError does.
constexpr const char UNIDENTIFIED_CONTROLLER[] =
    "An error occurred when communicating to a controller that could not be identified. Check hardware and "
    "connections.";
constexpr const char UNSUPPORTED_DRIVES[] =
    "There are one or more unsupported drives that must be removed before you can use this controller.";

std::string state(const DevicePtr& controller) { return textOf(controller, Controller::ATTR_NAME_CONTROLLER_STATE); }

std::string wrapped(const std::string& text, const char* prefix) { return wrapText(text, prefix, MESSAGE_WIDTH); }

// The controller as the show command prints it; nothing, reported, without the show printer.
void printShowView(const DevicePtr& controller)
{
    // The show printer is a service that may not be registered. The refusal text around the view
    // is still printed then, so a refusal keeps its explanation.
    const auto make = ShellServices::services().makeShowOperation;
    if (make == nullptr) {
        ShellServices::reportMissing("makeShowOperation");
        return;
    }
    const std::unique_ptr<ShellServices::ShowOperation> show = make(ShellServices::ShowOptions{}, &std::cout);
    if (show) {
        (*show)(controller);
    }
    std::cout.flush();
}

// A line feed, the show view and a line feed, then the explanation and two line feeds.
void printRefusal(const DevicePtr& controller, const std::string& explanation)
{
    std::cout << "\n";
    printShowView(controller);
    std::cout << "\n" << explanation << "\n\n";
    std::cout.flush();
}

// Unlike printRefusal this prints no show view, because the controller stays usable.
void printWarning(const std::string& text, const char* prefix)
{
    std::cout << "\n" << wrapped(text, prefix) << "\n\n";
    std::cout.flush();
}

// The full stop belongs inside the quotation marks: the selector slot=4 gives ...specified by
// "slot=4." Check hardware and connections.
std::string communicationError(const std::string& selector)
{
    return "An error occurred when communicating to the controller specified by \"" + selector +
           ".\" Check hardware and connections.";
}

// Both statuses count as a failed read. Results with another status, or without one, do not.
bool isFailedReenumeration(const Core::OperationReturn& result)
{
    return result.HasAttributeAndIs(Result::ATTR_NAME_STATUS, Result::ATTR_VALUE_STATUS_COMMUNICATION_ERROR) ||
           result.HasAttributeAndIs(Result::ATTR_NAME_STATUS, Result::ATTR_VALUE_STATUS_FAILURE);
}

// A failed read of a controller's or a storage system's own information: the marks it leaves
// say what could not be read, and the devices behind it are found by reads of their own.
bool isFailedInformationRead(const Core::OperationReturn& result)
{
    const auto read = [&result](const char* operation) {
        return result.HasAttributeAndIs(Result::ATTR_NAME_OPERATION_NAME, operation);
    };
    return isFailedReenumeration(result) && (read(Controller::OPERATION_READ_ARRAY_CONTROLLER_INFO) ||
                                             read(StorageMod::StorageSystem::OPERATION_READ_STORAGE_SYSTEM_INFO));
}

// Everything that failed except a controller's or storage system's own information read, so an
// operation with an unfamiliar name counts against the devices.
bool isFailedReadOfDevices(const Core::OperationReturn& result)
{
    return isFailedReenumeration(result) && !isFailedInformationRead(result);
}

// Whether the re-enumeration of the device read the devices behind it whole: every read that
// failed was a controller's own information read, and none left a controller of this server in
// the state of a failed conversation. Such a controller was OK before; not OK now, it discovers
// no enclosures or arrays. A storage system discovers its own whatever its controllers' states.
bool devicesReadWhole(const DevicePtr& device, const Core::OperationReturnList& results)
{
    // The state is looked at as well as the results, since a controller left in this state finds
    // nothing behind it even when the failed reads were only information reads.
    const Common::string unanswered(Controller::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
    return std::none_of(results.begin(), results.end(), isFailedReadOfDevices) &&
           !hasValue(device, Controller::ATTR_NAME_CONTROLLER_STATE, unanswered);
}

// The serial number is required because checkCandidates compares paths by it. A remote controller
// without one is not treated as a second path and stays a candidate.
bool isRemotePath(const DevicePtr& controller)
{
    return hasAttribute(controller, Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER) &&
           hasValue(controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE);
}

// Built anew for each re-enumeration, so it follows the current value of the discovery flag.
ApplicationReenumeratePredicate applicationPredicate()
{
    return ApplicationReenumeratePredicate(Common::YUDCommon::sm_SEPDefaultDiscoveryDisabled);
}

} // namespace

void CTarget::checkControllerAccess(Core::DeviceFinder& finder, bool reenumerate)
{
    // The finder carries the caller's criteria; this only runs it downwards and hands over the
    // matches in the order found.
    DeviceList found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    checkCandidates(found, reenumerate);
}

// A changing command locks its candidates before anything else reads them, all at once in
// one order.
void CTarget::checkCandidates(const DeviceList& found, bool reenumerate)
{
    // Serial numbers of the remote controllers kept so far. With two remote paths to the same
    // serial number, the first insert succeeds and the second fails, so the first path found is
    // the one used. Local controllers are not compared.
    std::set<std::string> remoteSerialNumbers;
    DeviceList candidates;
    for (const DevicePtr& controller : found) {
        if (CLI_HELPERS::isRedundantStandby(controller)) {
            continue;
        }
        if (isRemotePath(controller) &&
            !remoteSerialNumbers.insert(textOf(controller, Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER)).second) {
            continue;
        }
        candidates.push_back(controller);
    }
    // Must come after the filtering, so that no lock is asked for a dropped path, and before the
    // first checks, which read the controller's state. Refusals are only recorded here;
    // passesFirstChecks reports them.
    lockInOrder(candidates);
    for (const DevicePtr& controller : candidates) {
        if (passesFirstChecksOfAll(controller)) {
            m_devices.push_back(TargetEntry{controller, false});
        }
    }
    DeviceList accepted;
    // Starts only after every candidate has had its first checks. An error from those, such as a
    // refused lock, stops the loop at once, so no device is re-enumerated for a target that is
    // about to be emptied.
    for (TargetEntry& entry : m_devices) {
        if (CError::getErrorCode() != 0) {
            break;
        }
        // A changing command re-enumerates with bus rescans held off, a reading one without that
        // restriction. For a reading command on all controllers a failure is only queued, so the
        // loop goes on to the next entry; otherwise the error code ends it.
        if (reenumerate && !reenumerateForAccess(entry, m_changesConfiguration)) {
            m_controllerRefused = true;
            continue;
        }
        // When this pass has just re-enumerated the device, its enclosures are not discovered a
        // second time. The check comes after the re-enumeration so that it sees the drives as just
        // read.
        if (!checkUnsupportedDrives(entry.device, !reenumerate)) {
            m_controllerRefused = true;
            continue;
        }
        accepted.push_back(entry.device);
        appendOnce(m_controllers, entry.device);
    }
    // An error fails the whole target: controllers already accepted are dropped too, including
    // those that earlier calls put in m_controllers. A printed refusal sets no error here by
    // itself and costs only the refused controller.
    if (CError::getErrorCode() != 0) {
        m_controllers.clear();
        m_devices.clear();
        return;
    }
    // The accepted list holds bare devices. replaceDevices carries the re-enumerated marks over
    // from the old entries, which lets rereadController skip a second read.
    replaceDevices(accepted, m_devices);
    enableKolvenDebug();
}

// The checks of pass one, in order; false when the controller is not to be used.
bool CTarget::passesFirstChecks(const DevicePtr& controller)
{
    // The insert succeeds once per lock holder. If two controllers of one storage system are
    // refused, the first reports the error and the second fails silently, with the error code
    // already set.
    if (m_changesConfiguration && isLockedByOtherInstance(controller)) {
        // A storage system's refusal is said once, however many of its controllers are named.
        reportErrorIf(m_refusalsReported.insert(lockHolderOf(controller).get()).second,
                      "\"" + toStd(getDeviceDisplayName(controller)) + "\"" + m_lockRefusal);
        return false;
    }
    // The order matters when several problems hold, since the first refusal ends the checks.
    // Firmware, application and cache refusals each set a flag of their own, and the warnings
    // further down are printed only for controllers that passed.
    if (!checkFirmwareVersion(controller)) {
        m_controllerRefused = true;
        return false;
    }
    if (!checkApplicationVersion(controller)) {
        m_applicationUpgradeRequired = true;
        return false;
    }
    if (!checkCacheStatus(controller) || !checkCacheStatusRead(controller)) {
        m_cacheProblem = true;
        return false;
    }
    // The results of both warnings are ignored on purpose: a warning does not refuse the
    // controller.
    warnSurfaceAnalysisFirmware(controller);
    if (!m_changesConfiguration) {
        warnRaid5WithoutCache(controller);
    }
    return true;
}

bool CTarget::passesFirstChecksOfAll(const DevicePtr& controller)
{
    if (!m_allControllers || m_changesConfiguration) {
        return passesFirstChecks(controller);
    }
    // Taken before the checks, so that an error the show view records can be told from one that
    // was already there.
    const std::int32_t code = CError::getErrorCode();
    const std::size_t reports = CError::reportedErrors();
    const bool passes = passesFirstChecks(controller);
    // A changed code with an unchanged report count means that an error was recorded without being
    // reported. With code 0 before and 3 after, 3 is kept for the end and 0 restored; otherwise
    // the second pass would stop and empty the list. A later controller's code replaces an earlier
    // one.
    if (CError::reportedErrors() == reports && CError::getErrorCode() != code) {
        m_unreadRefusalCode = CError::getErrorCode();
        CError::m_nErrorCode = code;
    }
    return passes;
}

// Re-enumerates the controller (or its storage system), quick: with bus rescans held off;
// false after reporting that it did not answer.
// The controllers of one storage system share its re-enumeration and its outcome: it runs
// once per command.
bool CTarget::reenumerateForAccess(TargetEntry& entry, bool quick)
{
    // The storage system stands for its controllers, so both the read and the key of the outcome
    // are the storage system when there is one.
    DevicePtr device = storageSystemOrSelf(entry.device);
    // Marked before the outcome is known: the entry has had its re-enumeration even when it failed
    // or when another controller's outcome is reused.
    entry.reenumerated = true;
    const auto earlier = m_reenumerations.find(device.get());
    // A reused failure returns false without a second report, because the message went out when
    // the read was made.
    if (earlier != m_reenumerations.end()) {
        return earlier->second.whole;
    }
    ApplicationReenumeratePredicate predicate = applicationPredicate();
    const Core::OperationReturnList results = ReenumerateDevice(device, quick, predicate);
    const bool whole = std::none_of(results.begin(), results.end(), isFailedReenumeration);
    // Recorded before any report. whole requires that no read failed; devicesWhole tolerates
    // failed information reads, so an entry can be false and true.
    m_reenumerations[device.get()] = {whole, devicesReadWhole(device, results)};
    if (!whole) {
        // Under the all form the typed selector names no single controller, so one is made from
        // the controller's own attributes.
        reportUnanswered(communicationError(m_allControllers ? selectorOf(entry.device) : m_controllerSelector));
    }
    return whole;
}

// Bus rescans are held off: showing changes nothing, and each rescan of a controller waits
// for the operating system.
bool CTarget::rereadController(TargetEntry& entry)
{
    // Returns true for an entry already marked, without looking up how its re-enumeration went;
    // entries that failed in the access check were dropped there.
    return entry.reenumerated || reenumerateForAccess(entry, true);
}

bool CTarget::rereadDevicesBehind(TargetEntry& entry)
{
    // The result is ignored because it is too strict here: a failed information read makes it
    // false although the devices were read whole. The stored outcome decides, and an entry marked
    // without one counts as read whole.
    rereadController(entry);
    const auto outcome = m_reenumerations.find(storageSystemOrSelf(entry.device).get());
    return outcome == m_reenumerations.end() || outcome->second.devicesWhole;
}

void CTarget::reportUnanswered(const std::string& message)
{
    // Queued messages leave the error code alone, so the remaining controllers are still handled.
    // In the other case the code is set at once, which is what makes the callers stop.
    if (m_allControllers && !m_changesConfiguration) {
        m_unreadControllers.push_back(message);
        return;
    }
    reportErrorIf(true, message);
}

void CTarget::reportUnreadControllers()
{
    // Both the code and the messages are cleared as they are taken, so a second call reports
    // nothing.
    if (m_unreadRefusalCode != 0) {
        CError::recordError(m_unreadRefusalCode);
        m_unreadRefusalCode = 0;
    }
    const std::vector<std::string> unread = std::move(m_unreadControllers);
    m_unreadControllers.clear();
    for (const std::string& message : unread) {
        CError::reportError(message, "", 1);
    }
}

// A controller in a storage system is named by the storage system's chassis serial number,
// one in a slot of the server by its slot, any other by its serial number.
std::string CTarget::selectorOf(const DevicePtr& controller) const
{
    namespace Targets = Grammar::TargetWords;
    const DevicePtr storageSystem = storageSystemOrSelf(controller);
    // storageSystemOrSelf gives back the controller itself when it has no storage system; the
    // comparison tells the two cases apart.
    if (storageSystem != controller &&
        hasAttribute(storageSystem, StorageMod::StorageSystem::ATTR_NAME_CHASSIS_SERIAL_NUMBER)) {
        return std::string(Targets::CHASSIS_SERIAL_NUMBER) + "=" +
               textOf(storageSystem, StorageMod::StorageSystem::ATTR_NAME_CHASSIS_SERIAL_NUMBER);
    }
    if (hasAttribute(controller, Controller::ATTR_NAME_SLOT) &&
        !hasValue(controller, Controller::ATTR_NAME_SLOT, Controller::ATTR_VALUE_SLOT_UNKNOWN)) {
        return std::string(Targets::SLOT) + "=" + textOf(controller, Controller::ATTR_NAME_SLOT);
    }
    if (hasAttribute(controller, Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER)) {
        return std::string(Targets::SERIAL_NUMBER) + "=" +
               textOf(controller, Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER);
    }
    // With no usable attribute, the selector the user typed is the last resort.
    return m_controllerSelector;
}

// The controllers of the host and the remote controllers behind it that the discoveries could
// not identify.
unsigned long CTarget::unidentifiedControllers()
{
    const DevicePtr root = CYUDModRoot::GetModRoot(false);
    unsigned long count = 0;
    for (const char* name : {StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_CONTROLLERS,
                             StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_REMOTE_CONTROLLERS}) {
        if (root && root->HasPrivateAttribute(name)) {
            // Text that does not start with a number adds 0, and so does a missing root or
            // attribute. Two host controllers and one remote one give 3.
            count += std::strtoul(toStd(root->GetPrivateValue(name).toString()).c_str(), nullptr, 10);
        }
    }
    return count;
}

std::vector<std::string> CTarget::unidentifiedSlots()
{
    const DevicePtr root = CYUDModRoot::GetModRoot(false);
    const char* name = StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_CONTROLLER_SLOTS;
    if (!root || !root->HasPrivateAttribute(name)) {
        // An empty list means that no slot is known; reportUnidentifiedControllers then uses the
        // general message.
        return {};
    }
    return Facade::splitAtEvery(toStd(root->GetPrivateValue(name).toString()), ',');
}

void CTarget::reportUnidentifiedAfterNotFound()
{
    // Said once, whatever the count, since nothing tells which of them was meant.
    if (unidentifiedControllers() != 0) {
        CError::reportError(UNIDENTIFIED_CONTROLLER, "", 1);
    }
}

bool CTarget::reportUnidentifiedControllers()
{
    const unsigned long count = unidentifiedControllers();
    const std::vector<std::string> slots = unidentifiedSlots();
    // With a count of 3 and the slots 4 and 7, the messages name slot=4 and slot=7, and the third
    // is the general one. All are queued for a reading command on all controllers; for others the
    // first sets the error code and ends the loop. An error from before suppresses them all and
    // still returns true.
    for (unsigned long n = 0; n < count && CError::getErrorCode() == 0; ++n) {
        reportUnanswered(n < slots.size() ? communicationError(std::string(Grammar::TargetWords::SLOT) + "=" + slots[n])
                                          : UNIDENTIFIED_CONTROLLER);
    }
    return CError::getErrorCode() != 0;
}

void CTarget::enableKolvenDebug()
{
    const DevicePtr root = CYUDModRoot::GetModRoot(false);
    const char* name = StorageMod::ModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK;
    // A root that does not offer the operation is left as it is, and the access check succeeds all
    // the same.
    if (!root || !root->HasOperation(name)) {
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = root->GetOperation(name);
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(StorageMod::ModRoot::ATTR_NAME_CAPABILITY_MASK_KOLVEN_DEBUG,
                        Core::AttributeValue(StorageMod::ModRoot::ATTR_VALUE_CAPABILITY_MASK_KOLVEN_DEBUG_ENABLE))));
    root->PerformOperation(operation);
    root->Refresh();
}

// The lock taken for the controller stays with this record: it is recorded at once and given
// back when the controller is dropped later or the command is done. A refusal leaves its reason
// in m_lockRefusal.
bool CTarget::isLockedByOtherInstance(DevicePtr controller)
{
    if (!m_changesConfiguration) {
        return false;
    }
    const DevicePtr holder = lockHolderOf(controller);
    // No holder means that nothing guards this controller for the command. A lock already held,
    // for instance through another controller of the same storage system, is not asked for again.
    if (!holder || holdsLockOf(holder)) {
        return false;
    }
    // A refusal recorded by lockInOrder is reused, which spares the command a second full wait for
    // the same lock.
    const auto refused = m_lockRefusals.find(holder.get());
    if (refused != m_lockRefusals.end()) {
        m_lockRefusal = refused->second;
        return true;
    }
    return !takeLock(holder, Target::StorageSystemLocks::Clock::now() + Target::StorageSystemLocks::wait());
}

bool CTarget::checkFirmwareVersion(DevicePtr controller)
{
    // Runs for every controller that reaches this check, before the state is judged, so its
    // warning precedes a refusal.
    CLI_HELPERS::warnControllerConfiguration(controller);
    if (state(controller) != Controller::ATTR_VALUE_CONTROLLER_STATE_WALDRIMONT_204_FIRMWARE_NEEDS_UPGRADE) {
        return true;
    }
    printRefusal(controller, wrapped(FIRMWARE_DATA_LOSS, FIRMWARE_PREFIX));
    return false;
}

bool CTarget::checkApplicationVersion(DevicePtr controller)
{
    if (state(controller) != Controller::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION) {
        return true;
    }
    printRefusal(controller, wrapped(NEWER_CONFIGURATION, APPLICATION_PREFIX));
    return false;
}

bool CTarget::checkCacheStatus(DevicePtr controller)
{
    const std::string current = state(controller);
    // The problem state alone is not enough: the cache state must be present and differ from the
    // one excluded value. In the excluded case this entry adds no message and does not refuse the
    // controller.
    const bool cacheProblem = current == Controller::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM &&
                              hasAttribute(controller, Controller::ATTR_NAME_CACHE_STATE) &&
                              !hasValue(controller, Controller::ATTR_NAME_CACHE_STATE,
                                        Controller::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_QUOLVE_CACHE);
    const std::pair<bool, const char*> problems[] = {
        {cacheProblem, CACHE_HAS_PROBLEM},
        {current == Controller::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_YPK_MODE, CACHE_MODULE_DETACHED},
        {current == Controller::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED, INCOMPATIBLE_CACHE_MODULE},
    };
    std::string message;
    for (const auto& [holds, text] : problems) {
        // Each block brings its own blank lines, so the message is printed below the show view
        // without more spacing.
        message += holds ? "\n" + wrapped(text, CACHE_PREFIX) + "\n\n" : "";
    }
    if (message.empty()) {
        return true;
    }
    std::cout << "\n";
    printShowView(controller);
    std::cout << message;
    std::cout.flush();
    return false;
}

// A controller whose cache status could not be read may have a cache problem that the check
// above could not see: a command that changes the configuration is refused, naming the read.
// The views go on and say the read.
bool CTarget::checkCacheStatusRead(DevicePtr controller)
{
    if (!m_changesConfiguration) {
        return true;
    }
    const std::vector<std::string> unread = Facade::cacheStatusUnreadLines(controller);
    if (unread.empty()) {
        return true;
    }
    CMFacade::reportIncomplete(unread);
    return false;
}

bool CTarget::warnSurfaceAnalysisFirmware(DevicePtr controller)
{
    // This mark is a private attribute, unlike the public ones that hasValue is given in the
    // neighbouring checks.
    if (!controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE,
                                              Controller::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE)) {
        return true;
    }
    printWarning(SURFACE_ANALYSIS_FIRMWARE, FIRMWARE_PREFIX);
    return false;
}

bool CTarget::warnRaid5WithoutCache(DevicePtr controller)
{
    if (!hasValue(controller, Controller::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE,
                  Controller::ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE)) {
        return true;
    }
    printWarning(RAID5_WITHOUT_CACHE, WARNING_PREFIX);
    return false;
}

bool CTarget::checkUnsupportedDrives(DevicePtr controller, bool discoverEnclosures)
{
    // Only controllers of this name are searched for unsupported drives; any other passes without
    // a read.
    if (!hasValue(controller, Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS)) {
        return true;
    }
    DevicePtr root = controller;
    if (!parentIsOfType(controller, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        ApplicationReenumeratePredicate predicate = applicationPredicate();
        // Outside a storage system the controller is re-enumerated here whatever
        // discoverEnclosures says, with bus rescans held off, so the drive search below sees its
        // current drives.
        ReenumerateDevice(root, true, predicate);
    } else {
        // The search starts at the storage system, so an unsupported drive anywhere in it refuses
        // each of its controllers that is checked.
        root = controller->GetParent();
        if (discoverEnclosures && root->HasOperation(Controller::OPERATION_DISCOVER_STORAGE_ENCLOSURES)) {
            // Discovery has to come first: the loop re-enumerates the enclosures found among the
            // children, and the drives are looked for beneath them.
            root->PerformOperation(root->GetOperation(Controller::OPERATION_DISCOVER_STORAGE_ENCLOSURES));
            Core::Device::ReenumeratePredicate plain;
            for (auto child = root->BeginChild(); child != root->EndChild(); ++child) {
                if (isOfType(*child, StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) {
                    (*child)->Reenumerate(plain);
                }
            }
        }
    }
    namespace Drive = StorageMod::PhysicalDrive;
    const DeviceList drives = findBelow(root, {{ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE},
                                               {Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_NOT_SUPPORTED}});
    if (drives.empty()) {
        return true;
    }
    std::string list = "Unsupported drives:\n";
    // One line per drive, for example "   Box 1   Bay 3", so that the user can find what to
    // remove.
    for (const DevicePtr& drive : drives) {
        list += "   Box " + textOf(drive, Drive::ATTR_NAME_BOX) + "   Bay " + textOf(drive, Drive::ATTR_NAME_BAY) + "\n";
    }
    printRefusal(controller, wrapped(UNSUPPORTED_DRIVES, "") + "\n\n\n" + wrapped(list, ""));
    return false;
}
