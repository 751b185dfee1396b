/*
 * Starts the device library once per process and then enables, by name, the operations listed in
 * two tables. Both filter routines call startDeviceLibrary before they enable a pair, so module
 * registration comes first. The modules are read from the ShellServices table, whose entries must
 * be filled before the first call, since later calls do not read them again. The flags have no
 * lock, so first calls must not overlap.
 */
#include "cli/target/DeviceLibraryStartup.h"

#include <string_view>

#include "cli/target/OperationFilterTable.h"
#include "cli/target/ShellServices.h"
#include "commands/ScsiBasicCommands.h"
#include "commands/StructureDictionary.h"
#include "core/ModuleInitialize.h"
#include "core/OperationRegistration.h"
#include "interface/DiagnosticModNames.h"
#include "schema/ModRoot.h"
#include "transport/ControllerScan.h"

namespace {

// The two tables have separate flags so that each can be applied once, in either order, while both
// share one library start.
bool libraryStarted = false;
bool shellTableApplied = false;
bool embeddedTableApplied = false;

// Each flag is set before the work it guards, so that nothing runs twice.
bool claimOnce(bool& done)
{
    if (done) {
        return false;
    }
    done = true;
    return true;
}

// The scan a SCSI device sends after the information manager registered it anew.
bool sendControllerScan(SCSIDevice& device)
{
    VORKScan scan;
    return scan.execute(&device);
}

// A forced drive fail is offered only by a shell that may change the configuration.
bool isConfigurationOnly(const Target::OperationPair& pair)
{
    // Compares the text, not the pointers, and ignores the device type.
    return std::string_view(pair.operation) == Interface::DiagnosticMod::PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE;
}

void registerModule(void (*registration)())
{
    if (registration != nullptr) {
        registration();
    }
}

// A template because the tables are arrays of 150 and 6 pairs, which are different types.
template <typename Table>
void enablePairs(const Table& pairs, bool readOnly = false)
{
    for (const Target::OperationPair& pair : pairs) {
        if (readOnly && isConfigurationOnly(pair)) {
            continue;
        }
        EnableDeviceOperation(Common::string(pair.deviceType), Common::string(pair.operation));
    }
}

} // namespace

void startDeviceLibrary(bool withoutConfiguration)
{
    if (!claimOnce(libraryStarted)) {
        return;
    }
    const bool enableDebugXMLFile = false;
    const bool enableProfiling = false;
    Interface::MAVEMod::Initialize(enableDebugXMLFile, enableProfiling);
    Schema::registerRootCreator();
    const bool enableCommandProfiling = false;
    initializeStructureDictionary(&enableCommandProfiling);
    setControllerScan(sendControllerScan);

    const ShellServices::Services& modules = ShellServices::services();
    registerModule(modules.registerStorageModOperations);
    registerModule(modules.registerPresentationModOperations);
    registerModule(modules.registerCacheModOperations);
    if (!withoutConfiguration) {
        registerModule(modules.registerConfigModOperations);
    }
    registerModule(modules.registerDiagnosticModOperations);
}

void applyOperationFilter(bool readOnly)
{
    if (!claimOnce(shellTableApplied)) {
        return;
    }
    // After a first call with readOnly true, a later applyEmbeddedOperationFilter(false) finds
    // libraryStarted set, so the configuration module stays unregistered.
    startDeviceLibrary(readOnly);
    enablePairs(Target::SHELL_OPERATION_PAIRS, readOnly);
}

void applyEmbeddedOperationFilter(bool readOnly)
{
    if (!claimOnce(embeddedTableApplied)) {
        return;
    }
    startDeviceLibrary(readOnly);
    enablePairs(Target::EMBEDDED_OPERATION_PAIRS);
}
