// A mirrored array of a copy of the demo machine split into a split-mirror backup and joined
// again by the operations of the built library, each step performed by name in a process of
// its own; the next process's `show config` and array details show each step, and a refused action leaves the
// machine file byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "OperationByName.h"
#include "StovaneProcess.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/SplitMirrorNames.h"
#include "interface/StorageModNames.h"
#include "support/TempDirectory.h"

namespace {

using Json = nlohmann::json;
using E2E::Request;

namespace Names = Interface::ConfigMod::Array;
namespace Status = Interface::MAVEMod::OperationReturn;

// The expected texts hold the whole output of showConfig, so each comparison covers the complete
// configuration and not just the array that was split.
const std::string DATA = std::string(STOVANE_TEST_DATA) + "/splitmirror/";
constexpr const char* ARRAY = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;

// The demo's legacy controller (array A: RAID 1+0 on drives 0 to 3 with two logical drives)
// made able to split mirrors and roll them back.
class SplitMirrorSetTest : public ::testing::Test {
protected:
    // Runs before each test with a new fixture object and temporary folder, so every test starts
    // from an unsplit array, whatever the others did to their copies.
    void SetUp() override
    {
        std::ifstream in(std::string(STOVANE_MACHINES) + "/demo.json");
        Json machine = Json::parse(in);
        // The assignment replaces any feature list the demo gives this controller, so exactly
        // these three features are in force.
        machine["controllers"][0]["features"] = {"splitMirror", "rollback", "multiPath"};
        // The stream is a temporary that closes at the end of the statement, so the machine is
        // completely written before a child process opens it.
        std::ofstream(file) << machine.dump(2) << '\n';
    }

    // Carries out one operation in a child process and returns the first line the child wrote: a
    // status, or "unavailable" and a reason. Nothing but the machine file and this result file
    // passes between the processes, and a run that fails is reported here without ending the test.
    std::string perform(const Request& request)
    {
        const std::string output = m_folder.file("result.txt");
        EXPECT_TRUE(E2E::runInChild([&] { E2E::performInChild(file, output, request); })) << "the run did not finish";
        std::ifstream in(output);
        std::string line;
        std::getline(in, line);
        return line;
    }

    // The whole command travels as one argument, and the environment entry points the program at
    // the test's machine. As each call starts a new process, a change made by perform shows here
    // only if it reached the machine file.
    std::string stovane(const std::string& command) const
    {
        const E2E::RunResult shown =
            E2E::run(E2E::Launch{{command}, {"REVEVAD_SIMULATION=" + file}});
        EXPECT_EQ(shown.status, 0) << command;
        return shown.output;
    }

    // The controller's configuration, then its arrays in detail, which name their type.
    std::string showConfig() const { return stovane("ctrl slot=2 show config") + stovane("ctrl slot=2 array all show detail"); }

    // Both entries carry the same attribute name, one for each chosen drive, so the request's
    // attributes must be able to hold a name twice.
    std::string makeBackup()
    {
        return perform(Request{Names::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP, ARRAY, {{UNIQUE_ID, "@0"}, {UNIQUE_ID, "@1"}}});
    }

    // The action text is passed on as given, which lets a test send a value the library does not
    // accept.
    std::string act(const char* action)
    {
        return perform(Request{Names::OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP, ARRAY, {{Names::ATTR_NAME_SPLIT_MIRROR_ACTION, action}}});
    }

    TestSupport::TempDirectory m_folder{"stovane-split-mirror"};
    // Initialized from m_folder, so it must stay declared after it: members are initialized in the
    // order of their declaration.
    std::string file = m_folder.file("machine.json");
};

TEST_F(SplitMirrorSetTest, ABackupIsMadeAndMirroredAgain)
{
    // Taken before the split, because the last check needs the untouched state to prove that
    // backup and re-mirror together leave no visible trace.
    const std::string original = showConfig();
    ASSERT_EQ(makeBackup(), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(showConfig(), E2E::contentOf(DATA + "after-backup.txt"));
    ASSERT_EQ(act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(showConfig(), E2E::contentOf(DATA + "after-remirror.txt"));
    // The array is whole again, so the operation is not offered at all: the line starts with
    // "unavailable" and gives the reason, where an operation that was carried out gives a status.
    EXPECT_EQ(act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR), "unavailable ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0")
        << "a mirror again: nothing to re-mirror";
    EXPECT_EQ(showConfig(), original) << "as before the backup";
}

TEST_F(SplitMirrorSetTest, ARollBackJoinsTheSetFromTheBackupsSide)
{
    ASSERT_EQ(makeBackup(), Status::ATTR_VALUE_STATUS_SUCCESS);
    ASSERT_EQ(act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK), Status::ATTR_VALUE_STATUS_SUCCESS);
    // The expected file is the one for a re-mirror, so both ways of joining must end in the same
    // visible configuration.
    EXPECT_EQ(showConfig(), E2E::contentOf(DATA + "after-remirror.txt")) << "the primary's volumes stay, mirrored again";
}

TEST_F(SplitMirrorSetTest, AnActivatedBackupBecomesAnArrayOfItsOwn)
{
    ASSERT_EQ(makeBackup(), Status::ATTR_VALUE_STATUS_SUCCESS);
    ASSERT_EQ(act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(showConfig(), E2E::contentOf(DATA + "after-activate.txt"));
}

TEST_F(SplitMirrorSetTest, ARefusedActionChangesNothing)
{
    ASSERT_EQ(makeBackup(), Status::ATTR_VALUE_STATUS_SUCCESS);
    // The first discovery after the split registers the new volumes with the host.
    showConfig();
    // Read only after that run, as an earlier copy would differ by the registration and blame the
    // refused actions for it.
    const std::string before = E2E::contentOf(file);
    // Only the letter case of the ending sets this value apart from the usual spelling. A value
    // that is present but unknown and a value that is absent must give different statuses.
    EXPECT_EQ(act("ATTR_VALUE_SPLIT_MIRROR_ACTION_Remirror"), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(perform(Request{Names::OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP, ARRAY, {}}), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(E2E::contentOf(file), before);
}

TEST_F(SplitMirrorSetTest, ASplitMakesTwoArraysOfTheMirror)
{
    ASSERT_EQ(perform(Request{Names::OPERATION_WRITE_SPLIT_ARRAY, ARRAY, {{UNIQUE_ID, "@0"}, {UNIQUE_ID, "@1"}}}), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(showConfig(), E2E::contentOf(DATA + "after-split.txt"));
}

TEST_F(SplitMirrorSetTest, ASplitWithItsNewVolumesHiddenIsASetThatJoinsAgain)
{
    const std::string original = showConfig();
    // With the hide attribute the plain split must give the same result as the backup operation,
    // hence the shared expected file; without it the same drives give after-split.txt.
    ASSERT_EQ(perform(Request{Names::OPERATION_WRITE_SPLIT_ARRAY, ARRAY,
                              {{UNIQUE_ID, "@0"}, {UNIQUE_ID, "@1"}, {Names::ATTR_NAME_HIDE_BACKUP_VOLUME, Names::ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE}}}),
              Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(showConfig(), E2E::contentOf(DATA + "after-backup.txt")) << "the hidden halves are the set's backup";
    ASSERT_EQ(act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(showConfig(), original);
}

TEST_F(SplitMirrorSetTest, ASplitWithoutDrivesChangesNothing)
{
    // No program run comes before this copy, so the refused request's whole process must leave the
    // file exactly as SetUp wrote it.
    const std::string before = E2E::contentOf(file);
    EXPECT_EQ(perform(Request{Names::OPERATION_WRITE_SPLIT_ARRAY, ARRAY, {}}), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(E2E::contentOf(file), before);
}

} // namespace
