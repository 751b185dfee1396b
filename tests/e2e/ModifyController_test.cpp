#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChangingMachine.h"

// The controller settings of modify and the setcache command run by the built program on a
// copy of the demo machine. A setting whose operation is not offered there answers, once past
// its own checks, as a device without the operation; every answer leaves the machine file byte
// for byte.
namespace {

using E2E::Launch;
using E2E::RunResult;
using E2E::contentOf;
using E2E::run;

const std::string CONTROLLER_DATA = std::string(STOVANE_TEST_DATA) + "/modify/controller/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

struct Case {
    const char* command;
    const char* expected;  // file in data/modify/controller
    int status;
    std::vector<std::string> environment;
};

class ModifyControllerTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ModifyControllerTest() : ChangingMachine(DEMO_MACHINE, "stovane-modify-controller") {}

    RunResult stovaneWith(const std::string& command, const std::vector<std::string>& environment) const
    {
        Launch withEnvironment = launch(command);
        withEnvironment.environment.insert(withEnvironment.environment.end(), environment.begin(), environment.end());
        return run(withEnvironment);
    }

    void expectAnswers(const Case& item)
    {
        const std::string before = machineText();
        const RunResult result = stovaneWith(item.command, item.environment);
        EXPECT_EQ(result.output, contentOf(CONTROLLER_DATA + item.expected)) << item.command;
        EXPECT_EQ(result.status, item.status) << item.command;
        EXPECT_EQ(machineText(), before) << item.command;
    }
};

// Each setting's own checks answer before any operation is looked for.
TEST_F(ModifyControllerTest, WrongTargetsLeftoversAndRefusedValuesAreReported)
{
    const Case cases[] = {
        {"ctrl slot=2 ld 1 modify rebuildpriority=high", "not-a-controller.txt", 1, {}},
        {"ctrl slot=2 pd 1:0 modify drivewritecache=disable", "not-a-controller.txt", 1, {}},
        {"ctrl slot=2 array A modify waitforcacheroom=enable", "not-a-controller.txt", 1, {}},
        {"ctrl slot=2 ld 2 modify mnpdelay=10", "not-a-controller.txt", 1, {}},
        {"ctrl slot=2 ld 1 setcache action=flushdisable", "not-a-controller.txt", 1, {}},
        {"ctrl slot=2 modify configurationmode=3", "not-a-sep.txt", 1, {}},
        {"ctrl slot=4 modify sepzoning=on", "not-a-sep.txt", 1, {}},
        {"ctrl slot=2 modify expandpriority=high rebuildpriority=low", "leftover-rebuildpriority.txt", 1, {}},
        {"ctrl slot=2 modify surfacescanpriority=high", "leftover-surfacescanpriority.txt", 1, {}},
        {"ctrl slot=2 modify surfacescanmode=fast", "invalid-parameters.txt", 1, {}},
        {"ctrl slot=2 modify surfacescanmode=idle", "idle-without-delay.txt", 1, {}},
        {"ctrl slot=2 setcache", "invalid-parameters.txt", 1, {}},
        {"ctrl slot=2 setcache action=flushdisable forced", "leftover-forced.txt", 1, {}},
        {"ctrl slot=2 modify readcache=128", "offline-only.txt", 1, {}},
        {"ctrl slot=2 modify readcache=128", "offline-only.txt", 1, {"ZAMCLI=true"}},
    };
    for (const Case& item : cases) {
        expectAnswers(item);
    }
}

TEST_F(ModifyControllerTest, EnablingTheDrivesWriteCacheNeedsForced)
{
    const std::string before = machineText();
    EXPECT_EQ(stovane("ctrl slot=2 modify drivewritecache=enable").output, E2E::FORCED_REFUSAL);
    EXPECT_EQ(machineText(), before);
}

// The settings whose operations are not offered on the demo machine: once per controller
// where the setting goes on after a device's refusal, once for the whole target where the
// operation runner stops at the first error.
TEST_F(ModifyControllerTest, SettingsWithoutTheirOperationAnswerAsUnsupported)
{
    const Case cases[] = {
        {"ctrl slot=4 modify waitforcacheroom=enable", "unsupported.txt", 1, {}},
        {"ctrl csn=2S6520B123 modify readcache=64", "unsupported.txt", 1, {"ZAMCLI=TRUE"}},
        {"ctrl slot=2 pd 1:5 modify readcache=disable", "unsupported.txt", 1, {"ZAMCLI=TRUE"}},
    };
    for (const Case& item : cases) {
        expectAnswers(item);
    }
}

// The option lists that the handlers print themselves need no operation.
TEST_F(ModifyControllerTest, TheHandlersOwnOptionListsChangeNothing)
{
    const Case cases[] = {
        {"ctrl slot=2 modify surfacescanmode=?", "surfacescanmode-options.txt", 0, {}},
        {"ctrl slot=2 setcache action=?", "setcache-options.txt", 0, {}},
        {"ctrl slot=2 setcache action=flush", "setcache-options.txt", 0, {}},
        {"ctrl slot=2 setcache action=? forced", "setcache-options.txt", 0, {}},
    };
    for (const Case& item : cases) {
        expectAnswers(item);
    }
}

} // namespace
