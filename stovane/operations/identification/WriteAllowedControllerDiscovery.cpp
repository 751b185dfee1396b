/*
 * Keeps one process-wide list and answers whether a controller or storage-system name passes it. A
 * perform gathers its set arguments into local sets and hands them to replaceAllowedList, which
 * swaps the mask type and both sets under the lock; the two static tests read under the same lock,
 * so they judge by one complete list. GetCapability copies the list under the lock and then
 * publishes the identification-table names, marking the stored ones as current.
 */
#include "operations/identification/WriteAllowedControllerDiscovery.h"

#include <mutex>

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "operations/identification/ControllerIdentificationTables.h"

namespace Operations {

namespace {

namespace Root = Interface::StorageMod::ModRoot;
namespace Controller = Interface::StorageMod::ArrayController;
namespace StorageSystem = Interface::StorageMod::StorageSystem;
namespace Cap = Interface::MAVEMod::Capability;

// The mutex guards the three fields below it as a unit; a mask type from one write read with names
// from another could give an answer that neither list would.
struct AllowedList {
    std::mutex mutex;
    std::string maskType = Root::ATTR_VALUE_MASK_TYPE_DISABLED;
    std::set<std::string> controllerNames;
    std::set<std::string> storageSystemNames;
};

// Written on the main thread before the first discovery; the lock keeps a later write from
// tearing a test that runs on a discovery thread.
AllowedList& allowedList()
{
    static AllowedList list;
    return list;
}

// Does no locking itself, so the caller must hold the list's mutex while the references are in
// use. With only "A" listed, the disabled type passes "B" and rejects "A", the enabled type does
// the reverse, and an unknown type rejects both.
bool allowedBy(const std::string& maskType, const std::set<std::string>& names, const Common::string& name)
{
    const bool listed = names.count(std::string(name.view())) != 0;
    if (maskType == Root::ATTR_VALUE_MASK_TYPE_ENABLED) {
        return listed;
    }
    return maskType == Root::ATTR_VALUE_MASK_TYPE_DISABLED && !listed;
}

// Cardinality is multiple because one perform may carry the same attribute name many times, each
// with another value.
Common::shared_ptr<Core::Capability> nameClass(const char* attributeName)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(
        Core::AttributeValue(attributeName), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
        Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE), Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

// One instance per table value; a value met again replaces its earlier instance.
void addTableNames(const Common::shared_ptr<Core::Capability>& nameClass, const IdentificationTable& table,
                   const std::set<std::string>& stored)
{
    for (const auto& entry : table) {
        CacheOperations::addInstance(nameClass, entry.second.c_str(), false, stored.count(entry.second) != 0);
    }
}

} // namespace

// The null filter maker leaves the filter to the base class, and OPERATION_FLAGS replaces the
// default flag word of write operations.
WriteAllowedControllerDiscovery::WriteAllowedControllerDiscovery()
    : WriteOperation(Root::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY, nullptr, OPERATION_FLAGS)
{
}

Core::OperationReturn WriteAllowedControllerDiscovery::visit(Schema::ModRoot&)
{
    const Common::string maskType = GetArgumentValueFor(Root::ATTR_NAME_MASK_TYPE);
    std::set<std::string> controllerNames;
    std::set<std::string> storageSystemNames;
    for (ArgumentPosition argument = BeginArgument(); argument != EndArgument(); ++argument) {
        // Actions other than set are skipped, not refused. A mask type argument passes through
        // here too, matches neither name below and drops out.
        if (argument->first != ACTION_SET) {
            continue;
        }
        const Common::string& name = argument->second.first;
        const std::string value(argument->second.second.toString().view());
        if (name == StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME) {
            storageSystemNames.insert(value);
        } else if (name == Controller::ATTR_NAME_CONTROLLER_NAME) {
            controllerNames.insert(value);
        }
    }
    // Runs even when no name was given, so a perform with just a mask type empties both stored
    // sets.
    replaceAllowedList(std::string(maskType.view()), controllerNames, storageSystemNames);
    return Core::OperationReturn();
}

Common::shared_ptr<Core::Capability> WriteAllowedControllerDiscovery::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    AllowedList& list = allowedList();
    std::string maskType;
    std::set<std::string> controllerNames;
    std::set<std::string> storageSystemNames;
    {
        // Copies are taken so that the lock is released before the capability is built, and a name
        // test on another thread is not kept waiting meanwhile.
        const std::lock_guard<std::mutex> lock(list.mutex);
        maskType = list.maskType;
        controllerNames = list.controllerNames;
        storageSystemNames = list.storageSystemNames;
    }
    const bool enabled = maskType == Root::ATTR_VALUE_MASK_TYPE_ENABLED;
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    const Common::shared_ptr<Core::Capability> maskTypes =
        CacheOperations::stringClass(Root::ATTR_NAME_MASK_TYPE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    // The third argument marks the default and the fourth the current value, so disabled stays the
    // default whatever is stored.
    CacheOperations::addInstance(maskTypes, Root::ATTR_VALUE_MASK_TYPE_DISABLED, true, !enabled);
    CacheOperations::addInstance(maskTypes, Root::ATTR_VALUE_MASK_TYPE_ENABLED, false, enabled);
    const Common::shared_ptr<Core::Capability> storageSystems = nameClass(StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME);
    const Common::shared_ptr<Core::Capability> controllers = nameClass(Controller::ATTR_NAME_CONTROLLER_NAME);
    root->PublishCapability(maskTypes);
    root->PublishCapability(storageSystems);
    root->PublishCapability(controllers);
    addTableNames(storageSystems, storageSystemNameTable(), storageSystemNames);
    addTableNames(controllers, controllerNameTable(), controllerNames);
    return root;
}

bool WriteAllowedControllerDiscovery::isControllerNameAllowed(const Common::string& name)
{
    AllowedList& list = allowedList();
    const std::lock_guard<std::mutex> lock(list.mutex);
    return allowedBy(list.maskType, list.controllerNames, name);
}

bool WriteAllowedControllerDiscovery::isStorageSystemNameAllowed(const Common::string& name)
{
    AllowedList& list = allowedList();
    const std::lock_guard<std::mutex> lock(list.mutex);
    return allowedBy(list.maskType, list.storageSystemNames, name);
}

// Takes the lock itself, and std::mutex is not recursive, so code that already holds the list's
// mutex must not call it.
void WriteAllowedControllerDiscovery::replaceAllowedList(const std::string& maskType,
                                                         const std::set<std::string>& controllerNames,
                                                         const std::set<std::string>& storageSystemNames)
{
    AllowedList& list = allowedList();
    const std::lock_guard<std::mutex> lock(list.mutex);
    list.maskType = maskType;
    list.controllerNames = controllerNames;
    list.storageSystemNames = storageSystemNames;
}

} // namespace Operations
