#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChangingMachine.h"
#include "support/RefusalTexts.h"

// The boot controller, boot volume, redundant controller, preferred path mode and chassis
// name settings of modify, run by the built program on copies of machine files. Every command
// here ends in a refusal or an answer, and the machine file stays byte for byte as it was;
// the boot settings that change the machine are run in ModifyBootSettings_test.cpp.
namespace {

using E2E::UNSUPPORTED;
using E2E::Launch;
using E2E::RunResult;
using E2E::run;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
const std::string REMOTE_MACHINE = std::string(STOVANE_TEST_DATA) + "/remote/remote-volumes.json";


const std::string OFFLINE_ONLY = "\n"
                                 "Error: This command is only valid in the offline environment\n"
                                 "\n";
const std::string INVALID_PARAMETERS = "\nError: Invalid parameters.\n\n";
const std::string NOT_A_CONTROLLER = "\nError: The specified target must be a controller.\n\n";
const std::string NOT_COMPLETED = TestSupport::INCOMPLETE;
const std::string NOT_A_LOGICAL_DRIVE = "\nError: The specified target must be a logicaldrive.\n\n";
const std::string CONTROLLER_OPTIONS = "\nAvailable options are:\n   enable\n\n";
const std::string VOLUME_OPTIONS = "\nAvailable options are:\n   primary\n   secondary\n   none\n\n";

// No value of ZAMCLI.
const char* const UNSET = nullptr;

struct Case {
    const char* command;
    const char* zamcli;
    std::string output;
    int status;
};

class ModifyBootTest : public ::testing::Test {
protected:
    // Runs each case on its own copy of the machine file and checks that the file is unchanged.
    void expectCases(const std::string& machineFile, const std::vector<Case>& cases)
    {
        for (const Case& item : cases) {
            const E2E::ChangingMachine machine(machineFile, "stovane-modify-boot");
            const std::string before = machine.machineText();
            Launch launch = machine.launch(item.command);
            if (item.zamcli != UNSET) {
                launch.environment.push_back(std::string("ZAMCLI=") + item.zamcli);
            }
            const RunResult result = run(launch);
            const std::string where = std::string(item.command) + " with ZAMCLI=" + (item.zamcli ? item.zamcli : "(unset)");
            EXPECT_EQ(result.output, item.output) << where;
            EXPECT_EQ(result.status, item.status) << where;
            EXPECT_EQ(machine.machineText(), before) << where;
        }
    }
};

// Outside the offline environment every form of both settings gets the same refusal, before
// its value, its target or anything left over is looked at.
TEST_F(ModifyBootTest, BootSettingsNeedTheOfflineEnvironment)
{
    expectCases(DEMO_MACHINE, {
                                  {"ctrl slot=4 modify bootcontroller=enable", UNSET, OFFLINE_ONLY, 1},
                                  {"ctrl slot=4 modify bootcontroller=?", "true", OFFLINE_ONLY, 1},
                                  {"ctrl slot=4 ld 1 modify bootcontroller=? ssp=on", "TRUE ", OFFLINE_ONLY, 1},
                                  {"ctrl slot=4 ld 1 modify bootvolume=primary", UNSET, OFFLINE_ONLY, 1},
                                  {"ctrl slot=4 ld 1 modify bootvolume=?", "true", OFFLINE_ONLY, 1},
                                  {"ctrl all modify bootvolume=none ssp=on", "TRUE ", OFFLINE_ONLY, 1},
                              });
}

TEST_F(ModifyBootTest, BootControllerAnswersAndRefusals)
{
    expectCases(DEMO_MACHINE,
                {
                    {"ctrl slot=4 modify bootcontroller=?", "TRUE", CONTROLLER_OPTIONS, 0},
                    {"ctrl slot=4 ld 1 modify bootcontroller=?", "TRUE", NOT_A_CONTROLLER + CONTROLLER_OPTIONS, 1},
                    {"ctrl slot=4 modify bootcontroller=disable", "TRUE", INVALID_PARAMETERS, 1},
                    {"ctrl all modify bootcontroller=enable", "TRUE",
                     "\n"
                     "Error: Only one controller can be specified for this operation.\n"
                     "\n" + INVALID_PARAMETERS, 1},
                    // A controller of a storage system is not in the server's boot order.
                    {"ctrl csn=2S6520B123 modify bootcontroller=enable", "TRUE",
                     "\n"
                     "Error: Zoq Malvorth in 2S6520B123 cannot be set as the boot controller.\n"
                     "\n", 1},
                });
}

TEST_F(ModifyBootTest, BootVolumeAnswersAndRefusals)
{
    const std::string cannotBeBootVolume = "\nError: logicaldrive 1 cannot be set as the boot volume.\n\n";
    expectCases(DEMO_MACHINE,
                {
                    {"ctrl slot=4 ld 1 modify bootvolume=?", "TRUE", VOLUME_OPTIONS, 0},
                    {"ctrl slot=4 modify bootvolume=?", "TRUE", NOT_A_LOGICAL_DRIVE + VOLUME_OPTIONS, 1},
                    {"ctrl slot=4 ld all modify bootvolume=primary", "TRUE",
                     "\n"
                     "Error: Only one logical drive can be specified for this operation.\n"
                     "\n", 1},
                    {"ctrl slot=4 modify bootvolume=primary", "TRUE", NOT_A_LOGICAL_DRIVE, 1},
                    {"ctrl slot=4 ld 1 modify bootvolume=first", "TRUE", INVALID_PARAMETERS, 1},
                    // The older controller reports no boot volumes, and the storage system is
                    // reached over Fibre Channel; "none" is refused like the other two values.
                    {"ctrl slot=2 ld 1 modify bootvolume=secondary", "TRUE", cannotBeBootVolume, 1},
                    {"ctrl csn=2S6520B123 ld 1 modify bootvolume=none", "TRUE", cannotBeBootVolume, 1},
                });
}

// A remote volume is a target of bootvolume as a logical drive is; it is named by its unique
// identifier. Setting one is run in ModifyBootSettings_test.cpp.
TEST_F(ModifyBootTest, BootVolumeTakesARemoteVolume)
{
    expectCases(REMOTE_MACHINE, {{"ctrl slot=3 ld 2 modify bootvolume=?", "TRUE", VOLUME_OPTIONS, 0}});
}

TEST_F(ModifyBootTest, RedundantControllerRefusals)
{
    const std::string NOT_APPLICABLE = E2E::unsupportedBecause("Not applicable");
    expectCases(DEMO_MACHINE, {
                                  {"ctrl slot=4 modify redundantcontroller=enable forced", UNSET, "\nError: enable\n\n", 1},
                                  {"ctrl slot=4 modify redundantcontroller=? forced", UNSET, "\nError: ?\n\n", 1},
                                  {"ctrl slot=4 ld 1 modify redundantcontroller=disable forced", UNSET,
                                   NOT_A_CONTROLLER, 1},
                                  {"ctrl slot=4 modify redundantcontroller=disable", UNSET, E2E::FORCED_REFUSAL, 1},
                                  // A controller in the server has no partner to disable; the first
                                  // refusal ends the run over the targets.
                                  {"ctrl slot=4 modify redundantcontroller=disable forced", UNSET, NOT_APPLICABLE, 1},
                                  {"ctrl all modify redundantcontroller=disable forced", UNSET, NOT_APPLICABLE, 1},
                              });
}

TEST_F(ModifyBootTest, ChassisNameRefusals)
{
    const std::string noChassisName = "\n"
                                      "Error: Vantis Mundal in Slot 4 does not have a chassisname.\n"
                                      "\n";
    expectCases(DEMO_MACHINE,
                {
                    // A controller in the server has no chassis name.
                    {"ctrl slot=4 modify chassisname=Rack1", UNSET, noChassisName, 1},
                    {"ctrl slot=4 modify chassisname=Rack1 ssp=on", UNSET,
                     "\nCommand Line Entered: \n   controller slot=4 modify chassisname=Rack1 ssp=on\n"
                         "\nError: \"ssp\"  See help for usage.\n\n",
                     1},
                });
}

// Every controller of a wildcard is handled, whatever became of the one before: the
// controllers in the server are refused, the storage system takes the name.
TEST_F(ModifyBootTest, AWildcardChassisNameNamesTheStorageSystemAndRefusesTheOthers)
{
    const E2E::ChangingMachine machine(DEMO_MACHINE, "stovane-modify-boot");
    const RunResult result = machine.stovane("ctrl all modify chassisname=Rack7");
    EXPECT_EQ(result.output, "\n"
                             "Error: Vantis Quorvel in Slot 2 does not have a chassisname.\n"
                             "\n"
                                 "\n"
                                 "Error: Vantis Mundal in Slot 4 does not have a chassisname.\n"
                                 "\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(machine.stovane("ctrl chassisname=Rack7 show status").status, 0);
}

// The tree is enumerated again after chassisname; the commands after it in the same run
// still find their devices.
TEST_F(ModifyBootTest, CommandsAfterChassisNameSeeTheTree)
{
    const E2E::ChangingMachine machine(DEMO_MACHINE, "stovane-modify-boot");
    const RunResult result = machine.stovane("ctrl csn=2S6520B123 modify chassisname=Rack1;ctrl chassisname=Rack1 show status");
    const RunResult status = machine.stovane("ctrl chassisname=Rack1 show status");
    EXPECT_EQ(result.output, status.output);
    EXPECT_EQ(status.status, 0);
}

TEST_F(ModifyBootTest, PreferredPathModeRefusals)
{
    expectCases(DEMO_MACHINE, {
                                  {"ctrl slot=4 ld 1 modify preferredpathmode=manual", UNSET, NOT_A_CONTROLLER, 1},
                                  // A controller in the server has no storage system to take the
                                  // mode; the run over the targets stops at the first refusal.
                                  {"ctrl slot=4 modify preferredpathmode=manual", UNSET, UNSUPPORTED, 1},
                                  {"ctrl all modify preferredpathmode=automatic forced", UNSET, UNSUPPORTED, 1},
                                  {"ctrl slot=4 modify preferredpathmode=manual ssp=on", UNSET,
                                   "\nCommand Line Entered: \n   controller slot=4 modify preferredpathmode=manual "
                                   "ssp=on\n"
                                       "\nError: \"ssp\"  See help for usage.\n\n",
                                   1},
                              });
}

} // namespace
