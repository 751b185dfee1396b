#include "cli/session/StorageCLI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/PrivateLockFolder.h"
#include "tests/stovane/cli/TargetTestMachine.h"

// The shell with its own target resolution, command-word check and facade over a machine.
namespace {

using namespace TargetTest;
using Labels = std::vector<std::string>;

class StorageCLITargetsTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        machine = std::make_unique<Machine>(root);
        session = std::make_unique<StorageCLI>(&std::cout, false);
    }
    void TearDown() override
    {
        session.reset();
        TreeFixture::TearDown();
    }

    std::string run(const std::string& command)
    {
        CError::m_nErrorCode = 0;
        session->execute(command);
        return takeOutput();
    }

    std::unique_ptr<Machine> machine;
    std::unique_ptr<StorageCLI> session;

private:
    TestSupport::PrivateLockFolder m_locks;
};

TEST_F(StorageCLITargetsTest, ShowReachesTheResolvedDevices)
{
    EXPECT_EQ(run("controller slot=1 array all show"), "\n[show A][show B]\n");
    EXPECT_EQ(run("controller slot=1 physicaldrive 1i:1:2 show"), "\n[show a2]\n");
    EXPECT_EQ(run("controller slot=9 show"), "\n"
                                             "Error: The controller identified by \"slot=9\" was not detected.\n"
                                             "\n");
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

// A repeated command word or parameter name is a syntax error at that word, before the
// target is resolved.
TEST_F(StorageCLITargetsTest, RepeatedWordsAreSyntaxErrors)
{
    EXPECT_EQ(run("controller slot=1 show show"), "\nError: Syntax error at \"show\"\n\n");
    EXPECT_EQ(run("controller slot=1 modify raid=5 raid=1"), "\nError: Syntax error at \"raid\"\n\n");
    EXPECT_EQ(takeJournal(), Labels{});
}

TEST_F(StorageCLITargetsTest, SetTargetAndShowTarget)
{
    EXPECT_EQ(run("show target"), "\n   Target not set.\n\n");
    EXPECT_EQ(run("set target controller slot=9"),
              "\n"
              "Error: The controller identified by \"slot=9\" was not detected.\n"
              "\n   The target was not set.\n\n");
    EXPECT_EQ(run("set target controller slot=1"), "\n   \"controller slot=1\"\n\n");
    EXPECT_EQ(run("show target"), "\n   controller slot=1\n\n");
    EXPECT_EQ(run("array b show"), "\n"
                                   "Error: Controller identified by \"slot=1\" does not have an array identified by\n"
                                   "       \"b\".\n"
                                   "\n");
    EXPECT_EQ(run("array B show"), "\n[show B]\n");
    EXPECT_EQ(run("logicaldrive 3 show"), "\n[show ld3]\n");
    EXPECT_EQ(run("controller serialnumber=r1 array all show"), "\n[show C]\n");
    EXPECT_EQ(run("set target controller slot=8"),
              "\n"
              "Error: The controller identified by \"slot=8\" was not detected.\n"
              "\n"
                  "   The target was not changed. Current target: \"controller slot=1\"\n\n");
    EXPECT_EQ(run("clear target"), "\n   Target Cleared.\n\n");
    EXPECT_EQ(run("show"), "\n"
                           "Error: Expecting \"controller\" in target. Type \"help\" for more information.\n"
                           "\n");
}

// A changing command locks its storage systems around its handler.
TEST_F(StorageCLITargetsTest, AChangingCommandLocksAroundItsHandler)
{
    addBoxLock(machine->ss);
    takeJournal();
    run("controller serialnumber=r1 modify raid=5");
    const Labels journal = takeJournal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "OPERATION_WRITE_LOCK_STORAGE_SYSTEM@ss");
    EXPECT_EQ(journal.back(), "OPERATION_WRITE_UNLOCK_STORAGE_SYSTEM@ss");
    run("controller serialnumber=r1 show");
    for (const std::string& event : takeJournal()) {
        EXPECT_EQ(event.find("LOCK"), std::string::npos) << event;
    }
}

// The error reporter explains an unavailable operation with the reason the facade finds.
TEST_F(StorageCLITargetsTest, UnavailableOperationsAreExplained)
{
    static_cast<Scripted<Schema::ArrayController>&>(*machine->c1)
        .addUnavailable("OPERATION_WRITE_X", "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    CError::reportUnsupportedOperation(machine->c1, "OPERATION_WRITE_X");
    const std::string output = takeOutput();
    EXPECT_NE(output.find("Reason: "), std::string::npos) << output;
    EXPECT_EQ(output.find("ATTR_VALUE_UNAVAILABLE_REASON"), std::string::npos) << output;
}

} // namespace
