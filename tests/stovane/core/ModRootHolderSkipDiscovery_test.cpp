/*
 * Follows the process-wide root from a first request that skips discovery to a later one that
 * needs the devices. The suite setup makes the first request and keeps its log lines and journal.
 * The first test checks that snapshot, and the second then triggers the discovery on the same
 * root, so they depend on running in the order written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedRootTree.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceFactory.h"

namespace {

using namespace CoreTest;

// The first request of the process without discovery, as the version command makes it.
class ModRootHolderSkipDiscoveryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Core::DeviceFactory::SetRootCreator(CreateScriptedRoot);
        TestSupport::RecordedDebugLog log;
        root = CYUDModRoot::GetModRoot(true);
        firstLines = HolderLines(log.sink());
        firstCall = RootJournal();
    }
    static void TearDownTestSuite() { root.reset(); }

    static Common::shared_ptr<Core::Device> root;
    static std::vector<std::string> firstLines;
    static CallJournal firstCall;
};

Common::shared_ptr<Core::Device> ModRootHolderSkipDiscoveryTest::root;
std::vector<std::string> ModRootHolderSkipDiscoveryTest::firstLines;
CallJournal ModRootHolderSkipDiscoveryTest::firstCall;

TEST_F(ModRootHolderSkipDiscoveryTest, ConfiguresTheRootAndTheCacheWithoutDiscovery)
{
    ASSERT_TRUE(root);
    // The cache settings are written once here; a request that goes on to discovery writes them
    // twice.
    EXPECT_EQ(Operations(firstCall),
              (std::vector<std::string>{StorageModRoot::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY,
                                        StorageModRoot::OPERATION_WRITE_SET_CAPABILITY_MASK,
                                        CacheRoot::OPERATION_WRITE_CACHE_SETTINGS}));
    ASSERT_EQ(firstCall.size(), 3u);
    EXPECT_EQ(firstCall[2].arguments.size(), 3u);
    // No rescan lines, because the masking is the one logged step of a request without discovery.
    EXPECT_EQ(firstLines, std::vector<std::string>{"ZAM: Mask Controllers"});
    // Reads the live root, so it holds only until the next test has discovered it.
    EXPECT_TRUE(TheScriptedRoot().predicates.empty());
}

// A later command that needs the devices gets the first discovery, once, and the report's
// copy of its result; until then the copy is the one of the undiscovered root.
TEST_F(ModRootHolderSkipDiscoveryTest, TheFirstCallThatNeedsTheDevicesDiscoversThemOnce)
{
    const Common::shared_ptr<Core::Device> undiscoveredCopy = CYUDModRoot::GetModRootForDiags();
    ASSERT_TRUE(undiscoveredCopy);
    EXPECT_NE(undiscoveredCopy.get(), root.get());
    // Copying an undiscovered root does not start a discovery, so the copy has no children.
    EXPECT_TRUE(ChildKeys(*undiscoveredCopy).empty());
    EXPECT_EQ(CYUDModRoot::GetModRoot(true).get(), root.get());
    EXPECT_TRUE(TheScriptedRoot().predicates.empty()) << "no discovery while none is asked for";

    // The root already exists, so this call adds the discovery to it and does not create another.
    EXPECT_EQ(CYUDModRoot::GetModRoot(false).get(), root.get());
    EXPECT_EQ(TheScriptedRoot().predicates.size(), 1u);
    EXPECT_EQ(ChildKeys(*root), (std::vector<std::string>{"ss", "ctrl"}));
    const Common::shared_ptr<Core::Device> copy = CYUDModRoot::GetModRootForDiags();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), root.get());
    EXPECT_EQ(ChildKeys(*copy), ChildKeys(*root));

    const std::size_t before = RootJournal().size();
    EXPECT_EQ(CYUDModRoot::GetModRoot(false).get(), root.get());
    EXPECT_EQ(CYUDModRoot::GetModRootForDiags().get(), copy.get());
    EXPECT_EQ(RootJournal().size(), before) << "no discovery once it has run";
}

}  // namespace
