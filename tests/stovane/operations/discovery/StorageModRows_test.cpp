/*
 * Checks the tables that registerStorageModOperations fills against a list written out by hand.
 * expectedRows pairs an operation's own name with its kind and the device types it is registered
 * for; registeredTypesOf and registryOf read the same facts back from the global registration
 * tables. The tests compare the types recorded for an operation, the list object recorded for a
 * type name, and what enabling an operation adds to that list. Tables and lists are global to the
 * process, so each test registers for itself and none relies on another having run first.
 */
#include "catalogue/StorageModRegistration.h"
#include "core/OperationRegistration.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/discovery/AssociationArrayPhysicalDrive.h"
#include "operations/discovery/AssociationPhysicalDrivePhysicalDrive.h"
#include "operations/discovery/ControllerAssociations.h"
#include "operations/discovery/DiscoverArray.h"
#include "operations/discovery/DiscoverDiskExtent.h"
#include "operations/discovery/DiscoverDriveGroups.h"
#include "operations/discovery/DiscoverLogicalDrive.h"
#include "operations/discovery/DiscoverNonVantisPhysicalDrive.h"
#include "operations/discovery/DiscoverPhysicalDrive.h"
#include "operations/discovery/DiscoverTapeDrive.h"
#include "operations/discovery/GroupDriveAssociations.h"
#include "operations/discovery/InitiatorAssociations.h"
#include "operations/topology/DiscoverArrayController.h"
#include "operations/topology/DiscoverDriveCage.h"
#include "operations/topology/DiscoverExpander.h"
#include "operations/topology/DiscoverExternalArrayController.h"
#include "operations/topology/DiscoverFailedArrayController.h"
#include "operations/topology/DiscoverHostBusAdapter.h"
#include "operations/topology/DiscoverInitiator.h"
#include "operations/topology/DiscoverNonVantisController.h"
#include "operations/topology/DiscoverPairedController.h"
#include "operations/topology/DiscoverPhy.h"
#include "operations/topology/DiscoverRemoteVolumes.h"
#include "operations/topology/DiscoverSEP.h"
#include "operations/topology/DiscoverStorageEnclosure.h"
#include "operations/topology/DiscoverStorageSystem.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/Expander.h"
#include "schema/HostBusAdapter.h"
#include "schema/LogicalDrive.h"
#include "schema/MirrorGroup.h"
#include "schema/ModRoot.h"
#include "schema/NonVantisController.h"
#include "schema/ParityGroup.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace {

namespace Storage = Interface::StorageMod;
using Types = std::set<std::string>;

// The type names come from the interface constants and are held as std::string, so that sets and
// comparisons work on the text and not on pointers.
const std::string ROOT = Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
const std::string CONTROLLER = Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
const std::string STORAGE_SYSTEM = Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
const std::string ENCLOSURE = Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;
const std::string HBA = Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
const std::string CAGE = Storage::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE;
const std::string ARRAY = Storage::Array::ATTR_VALUE_TYPE_ARRAY;
const std::string LOGICAL_DRIVE = Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
const std::string PHYSICAL_DRIVE = Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
const std::string EXPANDER = Storage::Expander::ATTR_VALUE_TYPE_EXPANDER;
const std::string SEP = Storage::SEP::ATTR_VALUE_TYPE_SEP;
const std::string MIRROR_GROUP = Storage::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP;
const std::string PARITY_GROUP = Storage::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP;
const std::string NON_VANTIS = Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER;

// One expected registration: an operation, by the name it reports, with the full set of its device
// types. Types is a set, so the order in which types are listed or registered does not matter.
struct Row {
    std::string operation;
    int kind; // 2 discover, 3 association
    Types types;
};

// Builds a row from the operation class itself. A temporary is default-constructed just to ask its
// name, so a changed name needs no change here, while a removed class stops the build.
template <class Operation>
Row row(int kind, Types types)
{
    // The name is copied into a std::string while the temporary operation still exists; a kept
    // c_str pointer could outlive the text it points to.
    return Row{std::string(Operation().GetName().c_str()), kind, std::move(types)};
}

// The expected table, discoveries first and associations after them. An operation with several
// parent types stands in one row: DiscoverPhy is expected under expanders, physical drives and
// SEPs. The tests walk these rows, so an operation that is registered but has no row here is not
// looked at; a new operation needs its row added.
std::vector<Row> expectedRows()
{
    using namespace Operations;
    return {
        row<DiscoverArrayController>(2, {ROOT, STORAGE_SYSTEM}),
        row<DiscoverFailedArrayController>(2, {ROOT}),
        row<DiscoverNonVantisController>(2, {ROOT}),
        row<DiscoverHostBusAdapter>(2, {ROOT}),
        row<DiscoverStorageSystem>(2, {ROOT}),
        row<DiscoverExpander>(2, {CONTROLLER, ENCLOSURE}),
        row<DiscoverDriveCage>(2, {ENCLOSURE}),
        row<DiscoverExternalArrayController>(2, {CONTROLLER}),
        row<DiscoverPairedController>(2, {CONTROLLER}),
        row<DiscoverRemoteVolumes>(2, {CONTROLLER}),
        row<DiscoverStorageEnclosure>(2, {CONTROLLER, STORAGE_SYSTEM, HBA}),
        row<DiscoverSEP>(2, {CONTROLLER, ENCLOSURE}),
        row<DiscoverPhy>(2, {EXPANDER, PHYSICAL_DRIVE, SEP}),
        row<DiscoverInitiator>(2, {STORAGE_SYSTEM}),
        row<DiscoverArray>(2, {CONTROLLER, STORAGE_SYSTEM}),
        row<DiscoverLogicalDrive>(2, {ARRAY}),
        row<DiscoverMirrorGroup>(2, {LOGICAL_DRIVE}),
        row<DiscoverParityGroup>(2, {LOGICAL_DRIVE}),
        row<DiscoverDiskExtent>(2, {LOGICAL_DRIVE}),
        row<DiscoverPhysicalDrive>(2, {CONTROLLER, CAGE, STORAGE_SYSTEM}),
        row<DiscoverTapeDrive>(2, {CONTROLLER, CAGE, STORAGE_SYSTEM}),
        row<DiscoverNonVantisPhysicalDrive>(2, {NON_VANTIS}),
        row<AssociationArrayControllerHostBusAdapter>(3, {CONTROLLER}),
        row<AssociationArrayControllerLogicalDrive>(3, {CONTROLLER}),
        row<AssociationArrayControllerPhysicalDrive>(3, {CONTROLLER}),
        row<AssociationArrayPhysicalDrive>(3, {ARRAY}),
        row<AssociationLogicalDriveInitiator>(3, {LOGICAL_DRIVE}),
        row<AssociationMirrorGroupPhysicalDrive>(3, {MIRROR_GROUP}),
        row<AssociationParityGroupPhysicalDrive>(3, {PARITY_GROUP}),
        row<AssociationPhysicalDrivePhysicalDrive>(3, {PHYSICAL_DRIVE}),
        row<AssociationStorageSystemInitiator>(3, {STORAGE_SYSTEM}),
        row<AssociationStorageSystemPhysicalDrive>(3, {STORAGE_SYSTEM}),
    };
}

// Scans the whole table, whose records hold one operation and one type each, and gathers the types
// of the named operation. A name without a record gives an empty set, which matches no expected
// row, as none of them is empty.
Types registeredTypesOf(const std::string& operation)
{
    Types types;
    for (const DeviceTypeOperationRecord& record : GetDeviceOperationRegistrationTables().typeOperations) {
        if (operation == record.operationName.c_str()) {
            types.insert(record.deviceType.c_str());
        }
    }
    return types;
}

// The operation list recorded for the type name.
DeviceOperationList* registryOf(const std::string& type)
{
    // The first record with the name decides; a later record for the same type would not be seen.
    for (const DeviceOperationRegistryRecord& record : GetDeviceOperationRegistrationTables().registries) {
        if (type == record.typeName.c_str()) {
            return record.operations;
        }
    }
    // Null means that the type name has no record; a caller must check for it before using the
    // list.
    return nullptr;
}

TEST(StorageModRows, EachOperationIsRegisteredForItsTypesOnly)
{
    registerStorageModOperations();
    for (const Row& expected : expectedRows()) {
        // Comparing whole sets catches errors both ways: DiscoverDriveCage must give exactly the
        // enclosure type, so a missing registration and an extra one both fail.
        EXPECT_EQ(registeredTypesOf(expected.operation), expected.types) << expected.operation;
    }
}

// Compares addresses, not contents. sm_operations is a static member of a class template, so each
// device class has its own list object, and a type name tied to the wrong class shows up even when
// both lists are empty.
TEST(StorageModRows, EachTypeNameLeadsToTheListOfItsOwnDeviceClass)
{
    registerStorageModOperations();
    const std::pair<std::string, DeviceOperationList*> expected[] = {
        {ROOT, &DeviceOperationRegistry<Schema::ModRoot>::sm_operations},
        {CONTROLLER, &DeviceOperationRegistry<Schema::ArrayController>::sm_operations},
        {STORAGE_SYSTEM, &DeviceOperationRegistry<Schema::StorageSystem>::sm_operations},
        {ENCLOSURE, &DeviceOperationRegistry<Schema::StorageEnclosure>::sm_operations},
        {HBA, &DeviceOperationRegistry<Schema::HostBusAdapter>::sm_operations},
        {CAGE, &DeviceOperationRegistry<Schema::DriveCage>::sm_operations},
        {ARRAY, &DeviceOperationRegistry<Schema::Array>::sm_operations},
        {LOGICAL_DRIVE, &DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations},
        {PHYSICAL_DRIVE, &DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations},
        {EXPANDER, &DeviceOperationRegistry<Schema::Expander>::sm_operations},
        {SEP, &DeviceOperationRegistry<Schema::SEP>::sm_operations},
        {MIRROR_GROUP, &DeviceOperationRegistry<Schema::MirrorGroup>::sm_operations},
        {PARITY_GROUP, &DeviceOperationRegistry<Schema::ParityGroup>::sm_operations},
        {NON_VANTIS, &DeviceOperationRegistry<Schema::NonVantisController>::sm_operations},
    };
    for (const auto& [type, list] : expected) {
        EXPECT_EQ(registryOf(type), list) << type;
    }
}

// Enables each expected pair of operation and type, then looks at the list recorded for the type.
// Types such as the controller come up in many rows and their lists keep growing, so the size is
// taken anew before each call instead of being compared with a fixed number.
TEST(StorageModRows, AnEnabledOperationLandsOnItsTypeWithItsKind)
{
    registerStorageModOperations();
    for (const Row& expected : expectedRows()) {
        for (const std::string& type : expected.types) {
            DeviceOperationList* list = registryOf(type);
            // An ASSERT, because the lines below dereference the list and going on with null would
            // crash the whole test program.
            ASSERT_NE(list, nullptr) << type;
            const std::size_t before = list->size();
            EnableDeviceOperation(Common::string(type.c_str()), Common::string(expected.operation.c_str()));
            // This must also stop the test on failure: std::prev on the end of an empty list is
            // undefined. The next line takes the last entry as the one just added.
            ASSERT_EQ(list->size(), before + 1) << expected.operation << " on " << type;
            EXPECT_EQ((*std::prev(list->end()))->GetType(), expected.kind) << expected.operation;
        }
    }
}

}  // namespace
