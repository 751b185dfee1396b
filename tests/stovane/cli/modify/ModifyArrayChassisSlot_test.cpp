/*
 * Runs Modify::handleChassisSlot on lists of logical drives and compares the text it returns with
 * the operations it sends. The fixture offers the preferred-path operation on three drives, and
 * each test first publishes the storage system's submode through setMode, which decides whether a
 * command led by rld1 is accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/modify/ModifyArrayHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"

// chassisslot on the test model: the local controller's logical drives have no preferred
// path mode; the storage system's logical drive rld1 follows the storage system's mode.
namespace {

using namespace ModifyTest;
namespace Storage = StorageMod::StorageSystem;
constexpr const char* PATH_OPERATION = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_PREFERRED_PATH;
constexpr const char* IO_SLOT = Controller::ATTR_NAME_IO_SLOT;

const std::string AUTOMATIC_MODE =
    "\n"
    "Error: Preferred path mode must be set to manual to use this command. See help \n"
    "       for details.\n"
    "\n";
const std::string NOT_A_LOGICAL_DRIVE = "\nError: The specified target must be a logicaldrive.\n\n";
// The slots as the user numbers them, 1 and 2.
const std::string SLOT_OPTIONS = "\nAvailable options are:\n   1 (current value) (default value)\n   2\n";

class ChassisSlot : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        rld1 = addLogicalDrive(addArray(model->r1, "R", 0, "A"), "rld1", 0, "600508B1001C00R1");
        for (const DevicePtr& drive : {model->ld1, model->ld2, rld1}) {
            // The operation numbers the slots from 0, and slot 0 is marked as both current and
            // default. The user sees it as slot 1, as SLOT_OPTIONS shows.
            offer(drive, PATH_OPERATION, capabilityTree({choices(IO_SLOT, {{"0", true, true}, {"1"}})}));
        }
    }

    void setMode(const char* mode) { publish(*model->ss, Storage::ATTR_NAME_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, mode); }

    Perform slotSet(const std::string& drive, const std::string& slot) const
    {
        return performed(drive, PATH_OPERATION, {{IO_SLOT, slot}});
    }

    DevicePtr rld1;
};

// The value sent is one lower than the one typed: chassisslot=2 goes out as "1". Each drive in the
// list gets its own operation, in list order.
TEST_F(ChassisSlot, TheSlotNumberIsMappedAndSetOnEveryDrive)
{
    setMode(Storage::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_EXPLICIT);
    const struct {
        const char* value;
        std::vector<DevicePtr> targets;
        PerformLog sent;
    } cases[] = {
        {"1", {model->ld1, model->ld2}, {slotSet("ld1", "0"), slotSet("ld2", "0")}},
        {"2", {model->ld1}, {slotSet("ld1", "1")}},
        {"2", {rld1}, {slotSet("rld1", "1")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(Modify::handleChassisSlot, c.targets, {{"chassisslot", c.value}}), "") << c.value;
        EXPECT_EQ(performs, c.sent) << c.value;
    }
}

// ld1 has no mode to object to, so when it leads, rld1 is set as well although its storage system
// is in automatic mode. With rld1 first, the whole command is refused and ld1 is not touched
// either.
TEST_F(ChassisSlot, TheFirstDrivesModeDecidesForAll)
{
    setMode(Storage::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT);
    EXPECT_EQ(call(Modify::handleChassisSlot, {model->ld1, rld1}, {{"chassisslot", "2"}}), "");
    EXPECT_EQ(performs, (PerformLog{slotSet("ld1", "1"), slotSet("rld1", "1")}));
    EXPECT_EQ(call(Modify::handleChassisSlot, {rld1, model->ld1}, {{"chassisslot", "2"}}), AUTOMATIC_MODE);
    EXPECT_TRUE(performs.empty());
}

// A wrong target does not end the checks: r1 gets the target error and then the mode error, while
// c1, which has no mode, gets only the first. A parameter that nobody consumed, such as raid, is
// refused before anything is sent. An empty slot counts as an invalid value, and only "?" is a
// query.
TEST_F(ChassisSlot, RefusalsSendNothing)
{
    setMode(Storage::ATTR_VALUE_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE_IMPLICIT);
    const struct {
        const char* name;
        DevicePtr target;
        CLI_HELPERS::ParameterList parameters;
        std::string output;
    } cases[] = {
        {"automatic mode", rld1, {{"chassisslot", "1"}}, AUTOMATIC_MODE},
        {"controller in automatic mode", model->r1, {{"chassisslot", "1"}}, NOT_A_LOGICAL_DRIVE + AUTOMATIC_MODE},
        {"controller without a mode", model->c1, {{"chassisslot", "1"}}, NOT_A_LOGICAL_DRIVE},
        {"leftover", model->ld1, {{"chassisslot", "1"}, {"raid", "5"}},
         "\nCommand Line Entered: \n   modify\n\nError: \"raid\"  See help for usage.\n\n"},
        {"unknown slot", model->ld1, {{"chassisslot", "3"}},
         "\nError: \"chassisslot=3\" is not a valid option for logicaldrive 1\n" +
             SLOT_OPTIONS + "\n"},
        {"empty slot", model->ld1, {{"chassisslot", ""}},
         "\nError: \"chassisslot=\" is not a valid option for logicaldrive 1\n" +
             SLOT_OPTIONS + "\n"},
        {"query", model->ld1, {{"chassisslot", "?"}}, SLOT_OPTIONS + "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(Modify::handleChassisSlot, {c.target}, c.parameters), c.output) << c.name;
        EXPECT_TRUE(performs.empty()) << c.name;
    }
}

} // namespace
