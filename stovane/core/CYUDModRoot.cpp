/*
 * Holds the process-wide root of the device tree and runs its discovery. The first GetModRoot
 * makes the root and writes the controller and capability masks, then either discovers the devices
 * or leaves that to a later call that needs them. Discovery goes through Rescan to
 * ReenumerateDevice, which prepares the cache, turns bus rescans off if asked, walks the tree and
 * turns them on again. Those bus helpers call GetModRoot themselves, so the root has to be stored
 * before a discovery starts.
 */
#include "core/CYUDModRoot.h"

#include <array>

#include "common/DebugLog.h"
#include "common/YUDCommon.h"
#include "core/DeviceAttributeText.h"
#include "core/DeviceFactory.h"
#include "core/DeviceOperation.h"
#include "core/TopLevelReenumeratePredicate.h"
#include "interface/CacheModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageControlNames.h"
#include "interface/StorageModNames.h"

// Built in this order at start-up and released in the opposite order at exit.
Common::shared_ptr<Core::Device> CYUDModRoot::sm_pModroot;
// A clone of the tree as it stood after the first discovery, or of the bare root while that
// discovery is still pending; Rescan alone does not refresh it.
Common::shared_ptr<Core::Device> CYUDModRoot::sm_pModrootForDiags;
std::string CYUDModRoot::sm_sApplicationName;

namespace {

namespace ArrayController = Interface::StorageMod::ArrayController;
namespace StorageModRoot = Interface::StorageMod::ModRoot;
namespace StorageSystem = Interface::StorageMod::StorageSystem;
namespace CacheRoot = Interface::CacheMod::ModRoot;
namespace CacheController = Interface::CacheMod::ArrayController;

// The controller and storage-system families that discovery admits, for every application.
constexpr std::array<const char*, 40> ALLOWED_CONTROLLER_NAMES = {
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_QUINDEL,     ArrayController::ATTR_VALUE_CONTROLLER_NAME_ORVI_TANDEL,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_ZEMT,        ArrayController::ATTR_VALUE_CONTROLLER_NAME_GASKIL,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_DRELVIN,     ArrayController::ATTR_VALUE_CONTROLLER_NAME_PEVRAN,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_HALSTRIDON,  ArrayController::ATTR_VALUE_CONTROLLER_NAME_TUVELL,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_VESH_TOLVAN, ArrayController::ATTR_VALUE_CONTROLLER_NAME_FARIS,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_DRUMOLVEN,   ArrayController::ATTR_VALUE_CONTROLLER_NAME_PASKELT,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_RASKE,       ArrayController::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_LSI,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_QUOLVE_AHCI, ArrayController::ATTR_VALUE_CONTROLLER_NAME_PRAXT,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_MALVORTH,    ArrayController::ATTR_VALUE_CONTROLLER_NAME_SOVRIN,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_DUNTAMI,     ArrayController::ATTR_VALUE_CONTROLLER_NAME_LORN_VESKA,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_HONDRE,      ArrayController::ATTR_VALUE_CONTROLLER_NAME_QUORVEL,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_BROMMELSTIN, ArrayController::ATTR_VALUE_CONTROLLER_NAME_KELPIN,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_MURPAX,      ArrayController::ATTR_VALUE_CONTROLLER_NAME_SOLTAVE,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_VELKMARN,    ArrayController::ATTR_VALUE_CONTROLLER_NAME_TOBAN,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_PLISK,       ArrayController::ATTR_VALUE_CONTROLLER_NAME_PELMIR_V,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_TRENDIX,     ArrayController::ATTR_VALUE_CONTROLLER_NAME_VONDEL,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_GLOTT,       ArrayController::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_WENDLEFORT,  ArrayController::ATTR_VALUE_CONTROLLER_NAME_TOLMA_VISKA,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_FELDSPORN,   ArrayController::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_CL,
    ArrayController::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL,  ArrayController::ATTR_VALUE_CONTROLLER_NAME_MUNDAL,
};
// The declared size, here and in the table above, has to follow the list. One name too many does
// not compile, but one too few leaves a null pointer at the end, which
// WriteAllowedControllerDiscovery would pass on as a name.
constexpr std::array<const char*, 7> ALLOWED_STORAGE_SYSTEM_NAMES = {
    StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN,      StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_MALVORTH,
    StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_LORN_VESKA,       StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF,
    StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_SFF, StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_CL,
    StorageSystem::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL,
};

// The application that masks for its own use.
constexpr const char ZAM_APPLICATION_NAME[] = "QVZAM";

// Every argument the holder gives is a set action with a text value.
void AddArgument(Core::DeviceOperation& operation, const char* name, const char* value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::Attribute(name, Core::AttributeValue(Common::string(value)))));
}

// The named operation of the device, or empty when the device does not offer it.
Common::shared_ptr<Core::DeviceOperation> OfferedOperation(const Common::shared_ptr<Core::Device>& device,
                                                           const char* name)
{
    // A null device and an operation that is not offered give the same empty result, so callers
    // need a single check before they add arguments.
    if (!device || !device->HasOperation(name)) {
        return Common::shared_ptr<Core::DeviceOperation>();
    }
    return device->GetOperation(name);
}

// Only fills in the arguments; the caller performs the operation. Both ways of setting up the
// root's cache use it, so they end with the same three values.
void SetCacheSettings(Core::DeviceOperation& operation)
{
    AddArgument(operation, CacheRoot::ATTR_NAME_CACHEMOD, CacheRoot::ATTR_VALUE_CACHEMOD_ENABLED);
    AddArgument(operation, CacheRoot::ATTR_NAME_DEVICE_CACHE_DEFAULT, CacheRoot::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED);
    AddArgument(operation, CacheRoot::ATTR_NAME_VIRTUAL_STATE, CacheRoot::ATTR_VALUE_VIRTUAL_STATE_DISABLED);
}

// The root as the first call made it without discovery, until a caller asks for the
// discovered tree; a root put in place otherwise is never discovered here.
const Core::Device* undiscoveredRoot = nullptr;

// The first discovery of the top-level devices, and the copy of its result for the report.
void discoverFirst(const Common::shared_ptr<Core::Device>& root)
{
    TopLevelReenumeratePredicate predicate(root);
    // Rescan works on sm_pModroot, not on the parameter, so the root must already be stored there.
    // The clone comes afterwards in order to contain the devices found.
    CYUDModRoot::Rescan(true, predicate);
    CYUDModRoot::sm_pModrootForDiags = root->CloneTree();
}

void SetBusRescanType(const char* type)
{
    // During the first discovery this re-enters GetModRoot. It gets the stored root back at once,
    // because by then the root is no longer marked as undiscovered.
    Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRoot(false);
    if (!root) {
        return;
    }
    Common::shared_ptr<Core::DeviceOperation> operation = root->GetOperation(StorageModRoot::OPERATION_WRITE_BUS_RESCAN_TYPE);
    if (!operation) {
        return;
    }
    AddArgument(*operation, StorageModRoot::ATTR_NAME_BUS_RESCAN_TYPE, type);
    root->PerformOperation(operation);
}

}  // namespace

// Makes the root on the first call and returns the stored one later. For example, GetModRoot(true)
// followed by GetModRoot(false) makes the root and its masks in the first call and discovers in
// the second; a third call with either value just returns the root.
Common::shared_ptr<Core::Device> CYUDModRoot::GetModRoot(bool skipDiscovery)
{
    if (sm_pModroot) {
        // A root made for a command that needed no devices ("version") is discovered for the
        // first later command that needs them.
        if (!skipDiscovery && sm_pModroot.get() == undiscoveredRoot) {
            // Must be cleared before the discovery: DisableBusRescan calls GetModRoot(false) on
            // the way, and with the mark still set that call would start the discovery again,
            // without end.
            undiscoveredRoot = nullptr;
            discoverFirst(sm_pModroot);
        }
        return sm_pModroot;
    }
    sm_pModroot = Core::DeviceFactory().GetModRoot();
    // A failed creation leaves the static empty, so the next call tries again.
    if (!sm_pModroot) {
        return sm_pModroot;
    }
    Common::shared_ptr<Core::Device> root = sm_pModroot;
    Common::DebugLog().printf("ZAM: Mask Controllers");
    // Both masks are written before any discovery, so that the first walk already runs under them.
    WriteAllowedControllerDiscovery(root, sm_sApplicationName);
    WriteCapabilityMask(root, sm_sApplicationName);
    if (skipDiscovery) {
        // Without a walk PrepareCacheForReenumerate does not run, so the cache settings are
        // written here directly.
        WriteCacheSettings(root);
        // Kept as a plain address for comparison only; ownership stays with sm_pModroot.
        undiscoveredRoot = root.get();
        sm_pModrootForDiags = root->CloneTree();
    } else {
        discoverFirst(root);
    }
    return root;
}

// Starts a discovery only when there is no clone yet. After GetModRoot(true) the clone of the
// undiscovered root is returned as it is, and the result is empty when no root could be made.
Common::shared_ptr<Core::Device> CYUDModRoot::GetModRootForDiags()
{
    if (!sm_pModrootForDiags) {
        GetModRoot(false);
    }
    return sm_pModrootForDiags;
}

// Has to be called before the first GetModRoot, which reads the name while it makes the root; a
// later change does not rewrite the masks.
void CYUDModRoot::SetApplicationName(const std::string& name)
{
    sm_sApplicationName = name;
}

// Does nothing without a root and does not make one. The results of the walk are dropped; a caller
// that wants them uses ReenumerateDevice.
void CYUDModRoot::Rescan(bool suspendBusRescan, Core::Device::ReenumeratePredicate& predicate)
{
    if (!sm_pModroot) {
        return;
    }
    Common::DebugLog().printf("ZAM: Begin Rescan");
    Common::shared_ptr<Core::Device> root = sm_pModroot;
    ReenumerateDevice(root, suspendBusRescan, predicate);
    Common::DebugLog().printf("ZAM: End Rescan");
}

// The application name plays no part: every application admits the same families.
void CYUDModRoot::WriteAllowedControllerDiscovery(Common::shared_ptr<Core::Device> root, const std::string&)
{
    Common::shared_ptr<Core::DeviceOperation> operation =
        OfferedOperation(root, StorageModRoot::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY);
    if (!operation) {
        return;
    }
    AddArgument(*operation, StorageModRoot::ATTR_NAME_MASK_TYPE, StorageModRoot::ATTR_VALUE_MASK_TYPE_ENABLED);
    // Each family is an argument of its own under a shared attribute name. With the mask type, the
    // 40 controller names and the 7 storage-system names, AddArgument is called 48 times before
    // the operation is performed once.
    for (const char* name : ALLOWED_CONTROLLER_NAMES) {
        AddArgument(*operation, ArrayController::ATTR_NAME_CONTROLLER_NAME, name);
    }
    for (const char* name : ALLOWED_STORAGE_SYSTEM_NAMES) {
        AddArgument(*operation, StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME, name);
    }
    root->PerformOperation(operation);
}

// Performed also without arguments: then no capability switch changes.
void CYUDModRoot::WriteCapabilityMask(Common::shared_ptr<Core::Device> root, const std::string& applicationName)
{
    Common::shared_ptr<Core::DeviceOperation> operation =
        OfferedOperation(root, StorageModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK);
    if (!operation) {
        return;
    }
    // The name must match exactly; with any other name, the empty one included, this argument is
    // left out. The offline argument below is decided independently, so both can be present.
    if (applicationName == ZAM_APPLICATION_NAME) {
        AddArgument(*operation, StorageModRoot::ATTR_NAME_CAPABILITY_MASK_ZAM, StorageModRoot::ATTR_VALUE_CAPABILITY_MASK_ZAM_ENABLE);
    }
    if (Common::YUDCommon::sm_offlineModeEnabled) {
        AddArgument(*operation, StorageModRoot::ATTR_NAME_CAPABILITY_MASK_OFFLINE,
                    StorageModRoot::ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE);
    }
    root->PerformOperation(operation);
}

void CYUDModRoot::WriteCacheSettings(Common::shared_ptr<Core::Device> root)
{
    Common::shared_ptr<Core::DeviceOperation> operation = OfferedOperation(root, CacheRoot::OPERATION_WRITE_CACHE_SETTINGS);
    if (!operation) {
        return;
    }
    SetCacheSettings(*operation);
    root->PerformOperation(operation);
}

// The top-level controller is kept until the re-enumeration is over.
Core::OperationReturnList ReenumerateDevice(Common::shared_ptr<Core::Device>& device, bool suspendBusRescan,
                                            Core::Device::ReenumeratePredicate& predicate)
{
    if (!device) {
        return Core::OperationReturnList();
    }
    const Common::string uniqueID = Core::DeviceAttributeText(device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    Common::DebugLog().printf("Begin Reenumerate for: %s", uniqueID.c_str());
    // Looked up before the walk, since the cache settings belong to the controller above the
    // device and not necessarily to the device itself.
    Common::shared_ptr<Core::Device> controller = FindTopLevelControllers(device);
    PrepareCacheForReenumerate(controller);
    if (suspendBusRescan) {
        // Suspended just before the walk and resumed right after it, both under the same flag, so
        // that a caller who passes false leaves the bus rescan type untouched.
        DisableBusRescan();
    }
    Core::OperationReturnList results = device->Reenumerate(predicate);
    if (suspendBusRescan) {
        EnableBusRescan();
    }
    Common::DebugLog().printf("End Reenumerate");
    return results;
}

// Climbs from the device to the nearest top-level controller, the device itself included. A
// logical drive below an array below a local array controller yields that controller.
Common::shared_ptr<Core::Device> FindTopLevelControllers(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Device> current = device;
    while (current && current->HasParent() && !IsTopLevelController(current)) {
        current = current->GetParent();
    }
    // The loop also ends at a device without a parent, so the type is checked again. If no
    // top-level controller was met, the answer is the device passed in, not the ancestor where the
    // climb stopped.
    return IsTopLevelController(current) ? current : device;
}

bool IsTopLevelController(Common::shared_ptr<Core::Device> device)
{
    const Common::string type = Core::DeviceTypeText(device);
    if (type == StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM ||
        type == Interface::StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER) {
        return true;
    }
    // An array controller counts only when its location is local; from one located elsewhere the
    // climb goes on to its parent, which may be a storage system.
    return type == ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER &&
           Core::DeviceAttributeText(device, ArrayController::ATTR_NAME_LOCATION) ==
               ArrayController::ATTR_VALUE_LOCATION_LOCAL;
}

// Both cache-settings operations have the same name; the device's type says which it is.
void PrepareCacheForReenumerate(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::DeviceOperation> operation = OfferedOperation(device, CacheRoot::OPERATION_WRITE_CACHE_SETTINGS);
    // Also ends here for a device that FindTopLevelControllers returned for want of a controller,
    // if it does not offer cache settings.
    if (!operation) {
        return;
    }
    if (Core::DeviceTypeText(device) == Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT) {
        AddArgument(*operation, CacheRoot::ATTR_NAME_CACHEMOD, CacheRoot::ATTR_VALUE_CACHEMOD_DISABLED);
        // The root takes two passes on one operation object: first with the cache module disabled,
        // then with the settings that enable it. Merging them would lose the disabled step.
        device->PerformOperation(operation);
        SetCacheSettings(*operation);
        device->PerformOperation(operation);
        return;
    }
    // Any other device that offers the operation gets one pass, which enables its device cache and
    // asks for it to be cleared before the walk.
    AddArgument(*operation, CacheController::ATTR_NAME_DEVICE_CACHE, CacheController::ATTR_VALUE_DEVICE_CACHE_ENABLED);
    AddArgument(*operation, CacheController::ATTR_NAME_CLEAR_DEVICE_CACHE, CacheController::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE);
    device->PerformOperation(operation);
}

// Writes the all-enabled type rather than restoring an earlier one, so a different type set before
// DisableBusRescan is not brought back.
void EnableBusRescan()
{
    SetBusRescanType(StorageModRoot::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED);
}

void DisableBusRescan()
{
    SetBusRescanType(StorageModRoot::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED);
}
