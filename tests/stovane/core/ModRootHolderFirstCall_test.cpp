/*
 * Checks what the first request for the process-wide root does when it asks for discovery, and
 * what later requests leave undone. The suite setup registers the scripted root, makes that
 * request once and keeps the log lines and the journal it produced. Tests of the first call read
 * these snapshots, while tests that make further calls note the journal's size and look at what
 * was added after it. The root is created once per process, so the setup has to be the first code
 * that asks for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedRootTree.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceFactory.h"
#include "core/TopLevelReenumeratePredicate.h"

namespace {

using namespace CoreTest;

// The first request of the process, with discovery, made once for every test of the file.
class ModRootHolderFirstCallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Core::DeviceFactory::SetRootCreator(CreateScriptedRoot);
        CYUDModRoot::SetApplicationName("STOVANE");
        TestSupport::RecordedDebugLog log;
        root = CYUDModRoot::GetModRoot(false);
        firstLines = HolderLines(log.sink());
        // A copy, because later tests add their own calls to the same journal.
        firstCall = RootJournal();
    }
    static void TearDownTestSuite() { root.reset(); }

    // What the journal gained since it had the given size.
    static CallJournal Since(std::size_t size)
    {
        // The size must have been taken from this same journal and not exceed its present length;
        // an equal size gives an empty result.
        return CallJournal(RootJournal().begin() + static_cast<std::ptrdiff_t>(size), RootJournal().end());
    }

    // Static because the suite setup has no fixture object and each test gets a new one.
    static Common::shared_ptr<Core::Device> root;
    static std::vector<std::string> firstLines;
    static CallJournal firstCall;
};

Common::shared_ptr<Core::Device> ModRootHolderFirstCallTest::root;
std::vector<std::string> ModRootHolderFirstCallTest::firstLines;
CallJournal ModRootHolderFirstCallTest::firstCall;

TEST_F(ModRootHolderFirstCallTest, AnswersTheFactoryRoot)
{
    ASSERT_TRUE(root);
    EXPECT_EQ(root.get(), CreatedRoot().get());
    EXPECT_EQ(CYUDModRoot::sm_pModroot.get(), root.get());
    EXPECT_EQ(TheScriptedRoot().refreshes, 1);
}

TEST_F(ModRootHolderFirstCallTest, LogsTheMaskingAndTheRescan)
{
    EXPECT_EQ(firstLines, (std::vector<std::string>{"ZAM: Mask Controllers", "ZAM: Begin Rescan",
                                                    "Begin Reenumerate for: root-id", "End Reenumerate",
                                                    "ZAM: End Rescan"}));
}

TEST_F(ModRootHolderFirstCallTest, ConfiguresTheRootThenDiscoversWithBusRescansHeldOff)
{
    // Counting from 0, the cache is written at 2 and 3, and the re-enumeration at 5 sits between
    // the bus rescan writes at 4 and 6, which disable the rescans before it and enable them after
    // it.
    EXPECT_EQ(Operations(firstCall),
              (std::vector<std::string>{StorageModRoot::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY,
                                        StorageModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK,
                                        CacheRoot::OPERATION_WRITE_CACHE_SETTINGS, CacheRoot::OPERATION_WRITE_CACHE_SETTINGS,
                                        StorageModRoot::OPERATION_WRITE_BUS_RESCAN_TYPE, "Reenumerate",
                                        StorageModRoot::OPERATION_WRITE_BUS_RESCAN_TYPE}));
    ASSERT_EQ(firstCall.size(), 7u);
    EXPECT_EQ(firstCall[1].arguments.size(), 0u) << "no capability switch for this application";
    EXPECT_EQ(firstCall[4].arguments,
              (std::vector<std::pair<std::string, std::string>>{
                  {StorageModRoot::ATTR_NAME_BUS_RESCAN_TYPE, StorageModRoot::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED}}));
    EXPECT_EQ(firstCall[6].arguments,
              (std::vector<std::pair<std::string, std::string>>{
                  {StorageModRoot::ATTR_NAME_BUS_RESCAN_TYPE, StorageModRoot::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED}}));
}

TEST_F(ModRootHolderFirstCallTest, TheFirstDiscoveryStopsAtTheTopLevel)
{
    ASSERT_FALSE(TheScriptedRoot().predicates.empty());
    // Only entry 0 is compared, since other tests of the suite re-enumerate the same root again.
    EXPECT_EQ(TheScriptedRoot().predicates[0], typeid(TopLevelReenumeratePredicate).name());
}

TEST_F(ModRootHolderFirstCallTest, KeepsACopyOfTheDiscoveredTree)
{
    Common::shared_ptr<Core::Device> copy = CYUDModRoot::GetModRootForDiags();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), root.get());
    EXPECT_EQ(ChildKeys(*copy), (std::vector<std::string>{"ss", "ctrl"}));
    EXPECT_EQ(ChildKeys(*copy), ChildKeys(*root));
    // The children are separate objects too, so the copy goes deeper than the root.
    EXPECT_NE(copy->BeginChild()->get(), root->BeginChild()->get());
}

TEST_F(ModRootHolderFirstCallTest, LaterCallsAnswerTheSameRootAndDoNothingElse)
{
    const std::size_t before = RootJournal().size();
    Common::shared_ptr<Core::Device> copy = CYUDModRoot::GetModRootForDiags();
    TestSupport::RecordedDebugLog log;
    // Even false, which asks for discovery, finds it already done.
    for (bool skipDiscovery : {true, false}) {
        EXPECT_EQ(CYUDModRoot::GetModRoot(skipDiscovery).get(), root.get()) << skipDiscovery;
    }
    EXPECT_EQ(CYUDModRoot::GetModRootForDiags().get(), copy.get());
    EXPECT_TRUE(log.sink().logMessages().empty());
    EXPECT_TRUE(Since(before).empty());
    EXPECT_EQ(TheScriptedRoot().refreshes, 1);
}

TEST_F(ModRootHolderFirstCallTest, ARescanWithoutSuspendingLeavesTheBusRescansAlone)
{
    const std::size_t before = RootJournal().size();
    TestSupport::RecordedDebugLog log;
    TopLevelReenumeratePredicate predicate(root);
    CYUDModRoot::Rescan(false, predicate);
    // With false as the first argument the cache is still switched before the re-enumeration, but
    // no bus rescan type is written.
    EXPECT_EQ(Operations(Since(before)), (std::vector<std::string>{CacheRoot::OPERATION_WRITE_CACHE_SETTINGS,
                                                                   CacheRoot::OPERATION_WRITE_CACHE_SETTINGS,
                                                                   "Reenumerate"}));
    EXPECT_EQ(HolderLines(log.sink()), (std::vector<std::string>{"ZAM: Begin Rescan", "Begin Reenumerate for: root-id",
                                                                 "End Reenumerate", "ZAM: End Rescan"}));
}

TEST_F(ModRootHolderFirstCallTest, SuspendingBusRescansWrapsTheReenumerationOfADevice)
{
    // The root's children are ss and ctrl, so the step forward reaches ctrl, whose first child is
    // ld.
    Common::shared_ptr<Core::Device> ld = *(*(++root->BeginChild()))->BeginChild();
    ASSERT_EQ(KeyOf(ld.get()), "ld");
    const std::size_t before = RootJournal().size();
    ApplicationReenumeratePredicate predicate(true);
    Core::OperationReturnList results = ReenumerateDevice(ld, true, predicate);
    // The journal holds no Reenumerate entry for ld, so the results are the sign that it ran.
    EXPECT_FALSE(results.empty());
    const CallJournal calls = Since(before);
    ASSERT_EQ(Operations(calls),
              (std::vector<std::string>{CacheRoot::OPERATION_WRITE_CACHE_SETTINGS,
                                        StorageModRoot::OPERATION_WRITE_BUS_RESCAN_TYPE,
                                        StorageModRoot::OPERATION_WRITE_BUS_RESCAN_TYPE}));
    // Re-enumerating ld writes the cache settings of ctrl, the controller above it, and does so
    // before the bus rescans are held off.
    EXPECT_EQ(calls[0].device, "ctrl");
    EXPECT_EQ(calls[1].arguments[0].second, StorageModRoot::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED);
    EXPECT_EQ(calls[2].arguments[0].second, StorageModRoot::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED);
}

}  // namespace
