#include "cli/delete/CDeleteOp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interface/ConfigMaintenanceNames.h"
#include "tests/stovane/cli/TargetTestMachine.h"
#include "support/RefusalTexts.h"

namespace {

using namespace TargetTest;
using Events = std::vector<std::string>;
namespace ConfigMod = Interface::ConfigMod;

constexpr const char* CLEAR = ConfigMod::ArrayController::OPERATION_WRITE_CLEAR_CONFIGURATION;
constexpr const char* DELETE_ARRAY = ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY;
constexpr const char* DELETE_LOGICAL_DRIVE = ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE;

using TestSupport::INCOMPLETE;
const std::string CLEAR_REFUSED = "\n"
                                  "Error: Could not clear configuration. Please check your configuration for\n"
                                  "       possible hardware or configuration problems. Use the \"show\" command on\n"
                                  "       devices to show additional details about the configuration.\n"
                                  "\n";

std::string event(const char* operation, const char* label) { return std::string(operation) + "@" + label; }

// Makes the machine's device offer the operation; it fails when `fails` is set.
template <class Device>
void offer(const DevicePtr& device, const char* name, bool fails = false)
{
    auto* node = dynamic_cast<Scripted<Device>*>(device.get());
    ASSERT_NE(node, nullptr);
    node->addOperation(action(name, [fails](Core::Device&) { return fails ? failure() : Core::OperationReturn(); }));
}

// The controller's clear fails at a settings operation, before it deletes anything.
void offerClearFailingAtTheSettings(Machine& m)
{
    auto* node = dynamic_cast<Scripted<Schema::ArrayController>*>(m.c1.get());
    ASSERT_NE(node, nullptr);
    node->addOperation(action(CLEAR, [](Core::Device&) {
        Core::OperationReturn result = failure();
        result.PublishAttribute(Core::Attribute(Common::string(ConfigMod::OperationReturn::ATTR_NAME_FAILED_OPERATION_NAME),
                                                Core::AttributeValue(ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS)));
        return result;
    }));
}

class CDeleteOpTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        machine = std::make_unique<Machine>(root);
    }

    std::unique_ptr<Machine> machine;
};

struct DeleteCase {
    const char* name;
    std::function<void(Machine&)> offers;
    std::function<DevicePtr(Machine&)> target;
    Events performed;
    std::string output;
    std::int32_t errorCode;
};

void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

const DeleteCase DELETE_CASES[] = {
    {"ControllerIsClearedByPerformItself",
     [](Machine& m) { offer<Schema::ArrayController>(m.c1, CLEAR); },
     [](Machine& m) { return DevicePtr(m.c1); }, {event(CLEAR, "c1")}, "", 0},
    {"ClearWinsOverArrayDeletion",
     [](Machine& m) {
         offer<Schema::ArrayController>(m.c1, DELETE_ARRAY);
         offer<Schema::ArrayController>(m.c1, CLEAR);
     },
     [](Machine& m) { return DevicePtr(m.c1); }, {event(CLEAR, "c1")}, "", 0},
    {"FailedClearIsReported",
     [](Machine& m) { offer<Schema::ArrayController>(m.c1, CLEAR, true); },
     [](Machine& m) { return DevicePtr(m.c1); }, {event(CLEAR, "c1")}, INCOMPLETE, 1},
    {"ClearThatFailsAtTheSettingsIsReportedAsAFailedClear", offerClearFailingAtTheSettings,
     [](Machine& m) { return DevicePtr(m.c1); }, {event(CLEAR, "c1")}, INCOMPLETE, 1},
    {"ControllerWithoutClearIsRefused", [](Machine&) {}, [](Machine& m) { return DevicePtr(m.c2); }, {},
     CLEAR_REFUSED, 1},
    {"ControllerOfAStorageSystemClearsTheStorageSystem",
     [](Machine& m) {
         offer<Schema::ArrayController>(m.r1, CLEAR);
         offer<Schema::StorageSystem>(m.ss, CLEAR);
     },
     [](Machine& m) { return DevicePtr(m.r1); }, {event(CLEAR, "ss")}, "", 0},
    {"StorageSystemWithoutClearIsRefusedEvenWhenItsControllerOffersOne",
     [](Machine& m) { offer<Schema::ArrayController>(m.r1, CLEAR); },
     [](Machine& m) { return DevicePtr(m.r1); }, {}, CLEAR_REFUSED, 1},
    {"ArrayIsDeletedByTheBase",
     [](Machine& m) { offer<Schema::Array>(m.arrayB, DELETE_ARRAY); },
     [](Machine& m) { return m.arrayB; }, {event(DELETE_ARRAY, "B")}, "", 0},
    {"FailedArrayDeletionIsReportedByTheBase",
     [](Machine& m) { offer<Schema::Array>(m.arrayB, DELETE_ARRAY, true); },
     [](Machine& m) { return m.arrayB; }, {event(DELETE_ARRAY, "B")}, INCOMPLETE, 1},
    {"ArrayWithoutDeletionIsRefusedByName", [](Machine&) {}, [](Machine& m) { return m.arrayB; }, {},
     "\nError: Could not delete array B\n\n", 1},
    {"LogicalDriveIsDeletedByTheBase",
     [](Machine& m) { offer<Schema::LogicalDrive>(m.ld2, DELETE_LOGICAL_DRIVE); },
     [](Machine& m) { return m.ld2; }, {event(DELETE_LOGICAL_DRIVE, "ld2")}, "", 0},
    {"LogicalDriveThatIsNotTheLastIsRefusedWithTheCondition", [](Machine&) {},
     [](Machine& m) { return m.ld1; }, {},
     "\n"
     "Error: Unable to delete logicaldrive 1. Please verify that the logical drive is\n"
     "       the last logical drive on the array and no other operations are being\n"
     "       performed on it.\n"
     "\n",
     1},
    {"PhysicalDriveIsRefusedByName", [](Machine&) {}, [](Machine& m) { return m.a1; }, {},
     "\nError: Could not delete physicaldrive 1I:1:1\n\n", 1},
};

class CDeleteOpCases : public CDeleteOpTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(CDeleteOpCases, PicksTheOfferedDeletionOrRefuses)
{
    const DeleteCase& c = GetParam();
    c.offers(*machine);
    CDeleteOp deletion(&std::cout);
    deletion(c.target(*machine));
    EXPECT_EQ(takeJournal(), c.performed);
    EXPECT_EQ(takeOutput(), c.output);
    EXPECT_EQ(CError::getErrorCode(), c.errorCode);
}

INSTANTIATE_TEST_SUITE_P(Targets, CDeleteOpCases, ::testing::ValuesIn(DELETE_CASES),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return info.param.name; });

// An error for one target changes nothing in how the next one is handled.
TEST_F(CDeleteOpTest, EachTargetIsHandledOnItsOwn)
{
    offer<Schema::Array>(machine->arrayA, DELETE_ARRAY, true);
    offer<Schema::Array>(machine->arrayB, DELETE_ARRAY);
    CDeleteOp deletion(&std::cout);
    for (const DevicePtr& target : {machine->ld1, machine->arrayA, machine->arrayB}) {
        deletion(target);
    }
    EXPECT_EQ(takeJournal(), (Events{event(DELETE_ARRAY, "A"), event(DELETE_ARRAY, "B")}));
    EXPECT_EQ(takeOutput(), "\n"
                            "Error: Unable to delete logicaldrive 1. Please verify that the logical drive is\n"
                            "       the last logical drive on the array and no other operations are being\n"
                            "       performed on it.\n"
                            "\n" +
                                INCOMPLETE);
}

// A deleted device answers every operation with its deleted status, which is no success.
TEST_F(CDeleteOpTest, DeletedArrayReportsTheIncompleteCommand)
{
    offer<Schema::Array>(machine->arrayB, DELETE_ARRAY);
    dynamic_cast<Scripted<Schema::Array>*>(machine->arrayB.get())->markDeleted();
    CDeleteOp deletion(&std::cout);
    deletion(TargetEntry{machine->arrayB, true});
    EXPECT_EQ(takeJournal(), Events{});
    EXPECT_EQ(takeOutput(), INCOMPLETE);
}

} // namespace
