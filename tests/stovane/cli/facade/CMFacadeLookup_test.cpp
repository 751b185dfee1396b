/*
 * Exercises the lookups that start from one device in the tree: its type and interface, why an
 * operation is unavailable, what it belongs to, and the counts and health of an array. The tests
 * run against the Machine that SetUp builds on root, and some attach further devices to reach
 * cases it lacks. Results are compared through labels, so a mismatch reads as device names and not
 * as pointers. Attributes and associations published midway change what later calls answer, so the
 * order of statements within a test matters.
 */
#include "cli/facade/CMFacade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/stovane/cli/TargetTestMachine.h"

namespace {

using namespace TargetTest;
using Labels = std::vector<std::string>;

class CMFacadeLookupTest : public TreeFixture {
protected:
    // Machine is built on root, so the base fixture is set up first.
    void SetUp() override
    {
        TreeFixture::SetUp();
        machine = std::make_unique<Machine>(root);
    }

    // Turns a null result into "none", so a lookup that finds nothing can be compared like the
    // others without handing null to labelOf.
    std::string labelOrNone(const DevicePtr& device) { return device ? labelOf(device) : "none"; }

    const CMFacade facade;
    std::unique_ptr<Machine> machine;
};

TEST_F(CMFacadeLookupTest, TypesAndInterfaces)
{
    const DevicePtr untyped = attach(root, new Scripted<Schema::RemoteVolume>("untyped"), {});
    // With its type attribute withdrawn the device matches neither type asked for below, not even
    // the one its schema class stands for.
    untyped->UnpublishAttribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE);
    EXPECT_FALSE(facade.isDeviceType(untyped, ""));
    EXPECT_FALSE(facade.isDeviceType(untyped, StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME));
    EXPECT_TRUE(facade.isDeviceType(machine->c1, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    EXPECT_FALSE(facade.isDeviceType(machine->c1, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY));

    EXPECT_TRUE(facade.haveSameInterface(machine->a1, machine->a1));
    EXPECT_TRUE(facade.haveSameInterface(machine->a1, machine->a2));
    EXPECT_FALSE(facade.haveSameInterface(machine->a1, machine->b1));
    // Being the same device is not enough: drive a1 matches itself above, while controller c1 does
    // not.
    EXPECT_FALSE(facade.haveSameInterface(machine->c1, machine->c1));
    EXPECT_FALSE(facade.haveSameInterface(machine->a1, machine->c1));
}

TEST_F(CMFacadeLookupTest, UnavailableReasons)
{
    // The cast is unchecked, so c1 has to be a Scripted array controller; otherwise the calls
    // below are undefined behaviour.
    auto& controller = static_cast<Scripted<Schema::ArrayController>&>(*machine->c1);
    controller.addUnavailable("OPERATION_WRITE_X", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    controller.addUnavailable("OPERATION_WRITE_Y", nullptr);
    controller.addOperation(action("OPERATION_WRITE_Z"));
    EXPECT_EQ(facade.getUnavailableReason(machine->c1, "OPERATION_WRITE_X"), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    // An empty reason is ambiguous: it comes back for an operation that is unavailable without a
    // reason, for one that is available, and for an unknown one.
    EXPECT_EQ(facade.getUnavailableReason(machine->c1, "OPERATION_WRITE_Y"), "");
    EXPECT_EQ(facade.getUnavailableReason(machine->c1, "OPERATION_WRITE_Z"), "");
    EXPECT_EQ(facade.getUnavailableReason(machine->c1, "OPERATION_NEVER_HEARD_OF"), "");
}

TEST_F(CMFacadeLookupTest, WhatADeviceBelongsTo)
{
    struct Case {
        DevicePtr device;
        std::string storageSystem;
        std::string enclosure;
        std::string controller;
        std::string array;
    };
    // This drive hangs below e1, so its enclosure is e1, whereas ld1 in the table has no enclosure
    // to report and gets itself back.
    const DevicePtr caged = addDrive(machine->e1, "caged", 9, "1E", "1", "9", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    const StorageSystemNode empty = addStorageSystem(root, "empty", "CSN9", {{StorageMod::StorageSystem::ATTR_NAME_BOX_NAME, "E"}});
    // A lookup that finds no owner mostly returns the device it was given: root answers root four
    // times. The exception is the controller of a storage system that has none, which is null and
    // shows as "none" for the empty system.
    const Case cases[] = {
        {machine->z1, "ss", "z1", "r1", "C"},
        {machine->ss, "ss", "ss", "r1", "ss"},
        {machine->ld1, "ld1", "ld1", "c1", "A"},
        {machine->arrayA, "A", "A", "c1", "A"},
        {machine->sp, "sp", "sp", "c1", "A"},
        {machine->u1, "u1", "u1", "c1", "u1"},
        {machine->c1, "c1", "c1", "c1", "c1"},
        {caged, "caged", "e1", "c1", "caged"},
        {machine->e3, "ss", "e3", "r1", "e3"},
        {root, "root", "root", "root", "root"},
        {empty, "empty", "empty", "none", "empty"},
    };
    for (const Case& item : cases) {
        const std::string label = labelOf(item.device);
        EXPECT_EQ(labelOrNone(facade.getStorageSystem(item.device)), item.storageSystem) << label;
        EXPECT_EQ(labelOrNone(facade.getStorageEnclosure(item.device)), item.enclosure) << label;
        EXPECT_EQ(labelOrNone(facade.getController(item.device)), item.controller) << label;
        EXPECT_EQ(labelOrNone(facade.getAssociatedArray(item.device)), item.array) << label;
    }
}

// The controller of a storage system is the first one found below it, in any child's
// subtree.
TEST_F(CMFacadeLookupTest, TheControllerOfAStorageSystemMayHangDeeper)
{
    const StorageSystemNode box = addStorageSystem(root, "box", "CSN7", {{StorageMod::StorageSystem::ATTR_NAME_BOX_NAME, "B"}});
    // The first enclosure has no controller, so the search must go on to its sibling instead of
    // stopping at the first child.
    addEnclosure(box, "front", 1, "F1");
    const DevicePtr back = addEnclosure(box, "back", 2, "B2");
    addController(back, "inner", {});
    EXPECT_EQ(labelOrNone(facade.getController(box)), "inner");
}

TEST_F(CMFacadeLookupTest, InitiatorsAndAddressing)
{
    addInitiator(machine->ss, "i1");
    addInitiator(machine->arrayC, "i2");
    // Pre-order: array C (with i2) was published before i1.
    EXPECT_EQ(labels(facade.getInitiators(machine->ss)), (Labels{"i2", "i1"}));
    EXPECT_TRUE(facade.getInitiators(machine->c1).empty());

    EXPECT_TRUE(facade.hasBoxBayAddressing(machine->c1, false));
    EXPECT_TRUE(facade.hasBoxBayAddressing(machine->c2, false));
    EXPECT_FALSE(facade.hasBoxBayAddressing(machine->c3, false));
    // Only the flag differs from the first check on c1, and it turns the answer around.
    EXPECT_FALSE(facade.hasBoxBayAddressing(machine->c1, true));
    EXPECT_FALSE(facade.hasBoxBayAddressing(addLocalController(root, "c4", "4", "P4"), false));

    // The argument is passed by reference and overwritten. Given a controller, the call returns
    // false and leaves a drive in the variable; given a drive, it returns true and keeps it. The
    // variable is therefore set again before each call.
    DevicePtr drive = machine->c3;
    EXPECT_FALSE(facade.getPhysicalDrives(drive, false));
    EXPECT_EQ(labelOrNone(drive), "y1");
    drive = machine->c1;
    EXPECT_FALSE(facade.getPhysicalDrives(drive, true));
    EXPECT_EQ(labelOrNone(drive), "t1");
    drive = machine->a2;
    EXPECT_TRUE(facade.getPhysicalDrives(drive, false));
    EXPECT_EQ(labelOrNone(drive), "a2");
}

TEST_F(CMFacadeLookupTest, CountsOfAnArray)
{
    EXPECT_EQ(facade.getLogicalDriveCount(machine->arrayA), 2);
    // The value -1 marks a device that is not an array, which keeps it apart from an array with 0
    // logical drives.
    EXPECT_EQ(facade.getLogicalDriveCount(machine->ld1), -1);
    EXPECT_EQ(facade.getDataDriveCount(machine->arrayA), 2);
    EXPECT_EQ(facade.getDataDriveCount(machine->c1), -1);
    const DevicePtr bare = addArray(machine->c2, "D", 3, "D");
    EXPECT_EQ(facade.getLogicalDriveCount(bare), 0);
    // Without a data drive association the count is -1, not 0, even though the device is an array.
    EXPECT_EQ(facade.getDataDriveCount(bare), -1);
    // x1 is associated twice and counted twice, giving 3: duplicates are not removed.
    associate(bare, StorageMod::Array::ASSOCIATION_DATA_DRIVE, {machine->x1, machine->x2, machine->x1});
    EXPECT_EQ(facade.getDataDriveCount(bare), 3);

    // An array without logical drives counts as OK, since none of them fails the check.
    EXPECT_TRUE(facade.areLogicalDrivesOK(bare));
    publish(*machine->ld1, StorageMod::LogicalDrive::ATTR_NAME_STATUS, StorageMod::LogicalDrive::ATTR_VALUE_STATUS_OK);
    // One good drive does not suffice: ld1 is OK by now, but ld2 still has no OK status, so arrayA
    // passes only after the next publish.
    EXPECT_FALSE(facade.areLogicalDrivesOK(machine->arrayA));
    publish(*machine->ld2, StorageMod::LogicalDrive::ATTR_NAME_STATUS, StorageMod::LogicalDrive::ATTR_VALUE_STATUS_OK);
    EXPECT_TRUE(facade.areLogicalDrivesOK(machine->arrayA));
    publish(*machine->ld3, StorageMod::LogicalDrive::ATTR_NAME_STATUS, StorageMod::LogicalDrive::ATTR_VALUE_STATUS_FAILED);
    EXPECT_FALSE(facade.areLogicalDrivesOK(machine->arrayB));
    // A controller also yields true, so a true result does not show that the device was an array.
    EXPECT_TRUE(facade.areLogicalDrivesOK(machine->c1));
}

} // namespace
