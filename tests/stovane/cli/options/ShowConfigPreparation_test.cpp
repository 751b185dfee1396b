/*
 * Checks which devices of a controller are gathered for the configuration listing, and in what
 * order, for a given sequence of device types. Each test builds a small device tree, runs the
 * preparation once per type into one shared list and compares the labels. Where an enclosure or
 * controller offers a discovery operation, the journal of the tree also shows which operations ran
 * and on which device.
 */
#include "cli/options/ShowConfigPreparation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options/StorageUTILS.h"
#include "schema/Expander.h"
#include "tests/stovane/cli/TargetTestMachine.h"

namespace {

using namespace TargetTest;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;

class ShowConfigPreparationTest : public TreeFixture {
protected:
    // Results are appended type by type, so the order of the types given is part of what a test
    // checks.
    std::vector<std::string> prepared(const DevicePtr& controller, std::initializer_list<const char*> types)
    {
        StorageUTILS utils(nullptr, false, false);
        DeviceHandleList devices;
        for (const char* type : types) {
            Options::prepareShowConfigDevices(utils, controller, type, devices);
        }
        return labels(devices);
    }
};

TEST_F(ShowConfigPreparationTest, ArraysAreFollowedByTheirSparesAndDrivesComeByRole)
{
    const Machine machine(root);
    // With this extra association b2 is listed twice among the drives: ahead of a1 and again after
    // b1. The "sp" shown after each array does not come again there.
    associate(machine.b2, Drive::ASSOCIATION_TRANSIENT_DATA_DRIVE, {machine.arrayB});
    EXPECT_EQ(prepared(machine.c1, {StorageMod::Array::ATTR_VALUE_TYPE_ARRAY,
                                    StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                                    StorageMod::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME,
                                    Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}),
              (std::vector<std::string>{"A", "sp", "B", "sp", "ld1", "ld2", "ld3", "v1", "u1", "u2", "b2", "a1", "a2",
                                        "b1", "b2"}));
}

TEST_F(ShowConfigPreparationTest, ProcessorsAndExpandersAreDiscoveredWhereOfferedBeforeTheyAreListed)
{
    const Machine machine(root);
    auto* enclosure = dynamic_cast<Scripted<Schema::StorageEnclosure>*>(machine.e1.get());
    enclosure->addOperation(action(Enclosure::OPERATION_DISCOVER_EXPANDERS, [](Core::Device& device) {
        // The expander joins the tree only when the operation runs, so "x" in the result proves
        // that discovery came before the listing.
        attach(device.GetSharedPtr(), new Scripted<Schema::Expander>("x", Schema::PassThru::Address{0u, 0x4000u, 0u}), {});
        return Core::OperationReturn();
    }));
    machine.c1->addOperation(action(Enclosure::OPERATION_DISCOVER_SEPS));
    EXPECT_EQ(prepared(machine.c1, {StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER, StorageMod::SEP::ATTR_VALUE_TYPE_SEP}),
              (std::vector<std::string>{"x", "s1"}));
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"OPERATION_DISCOVER_EXPANDERS@e1", "OPERATION_DISCOVER_SEPS@c1"}));
}

TEST_F(ShowConfigPreparationTest, AllUnassignedDrivesAndTheControllerOfTheType)
{
    const Machine machine(root);
    // Asking for the drives twice gives x1 and x2 twice: entries already in the list are not
    // filtered out. The array type adds nothing for this controller.
    EXPECT_EQ(prepared(machine.c2, {StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                                    Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}),
              (std::vector<std::string>{"x1", "x2", "x1", "x2"}));
    EXPECT_EQ(prepared(machine.c2, {StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}),
              std::vector<std::string>{"c2"});
}

} // namespace
