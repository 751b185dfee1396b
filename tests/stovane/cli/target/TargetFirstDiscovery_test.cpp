#include "cli/target/CommandTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/target/DeviceLibraryStartup.h"
#include "core/DeviceFactory.h"
#include "support/PrivateLockFolder.h"
#include "tests/stovane/cli/TargetTestMachine.h"

namespace {

using TargetTest::DevicePtr;
using Labels = std::vector<std::string>;

// The tree the device factory hands out on the first request for the root.
DevicePtr& factoryRoot()
{
    static DevicePtr root;
    return root;
}

DevicePtr createFactoryRoot() { return factoryRoot(); }

struct Case {
    const char* what;
    bool firstUse;
    bool changesConfiguration;
    long topLevelRescans;
};

// A wildcard target on a tree its own resolution has just discovered takes that discovery
// for the rescan when bus rescans are held off anyway; a target that changes the
// configuration rescans with them allowed, and a tree already in use is always rescanned.
// The controllers found are the same in every case.
class TargetFirstDiscoveryTest : public TargetTest::TreeFixture {
protected:
    void SetUp() override
    {
        TargetTest::TreeFixture::SetUp();
        machine = std::make_unique<TargetTest::Machine>(root);
        factoryRoot() = root;
        // The library's start-up, which resolution runs first, registers the real root's
        // creator; the test's is registered after it.
        applyOperationFilter(false);
        Core::DeviceFactory::SetRootCreator(createFactoryRoot);
    }

    void TearDown() override
    {
        CYUDModRoot::sm_pModrootForDiags = DevicePtr();
        TargetTest::TreeFixture::TearDown();
    }

    Labels resolveAll(const Case& item)
    {
        CYUDModRoot::sm_pModroot = item.firstUse ? DevicePtr() : root;
        takeJournal();
        CError::m_nErrorCode = 0;
        CTarget target(&std::cout);
        target.setTarget("controller all", TargetList{}, true, item.changesConfiguration, "show");
        TargetList devices;
        target.getDevices(devices);
        return TargetTest::labels(devices);
    }

    std::unique_ptr<TargetTest::Machine> machine;

private:
    TestSupport::PrivateLockFolder m_locks;
};

TEST_F(TargetFirstDiscoveryTest, AWildcardRescansOnlyWhatItsFirstDiscoveryDidNotCover)
{
    const Case cases[] = {
        {"first use, showing", true, false, 1},
        {"first use, changing the configuration", true, true, 2},
        {"tree in use, showing", false, false, 1},
        {"tree in use, changing the configuration", false, true, 1},
    };
    const Labels expected = resolveAll({"reference", false, false, 1});
    ASSERT_FALSE(expected.empty());
    for (const Case& item : cases) {
        const Labels found = resolveAll(item);
        const std::vector<std::string> events = takeJournal();
        EXPECT_EQ(std::count(events.begin(), events.end(), "TopLevel root"), item.topLevelRescans) << item.what;
        EXPECT_EQ(found, expected) << item.what;
        EXPECT_EQ(CYUDModRoot::sm_pModroot, root) << item.what;
    }
}

}  // namespace
