#include <gtest/gtest.h>

#include <algorithm>

#include "cli/options/StorageUTILS.h"
#include "tests/stovane/cli/TargetTestTree.h"

// The targets put into the order of the show listing: each entry keeps its own mark, also
// when one device stands in two entries.
namespace {

using namespace TargetTest;

class SortedTargets : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // A stand-in order: the reverse of the given one.
        ShellServices::services().sortDevices = [](DeviceHandleList& devices, bool) {
            std::reverse(devices.begin(), devices.end());
        };
        first = addLocalController(root, "c1", "1", "P1");
        second = addLocalController(root, "c2", "2", "P2");
    }

    static std::vector<std::pair<std::string, bool>> marked(const TargetList& targets)
    {
        std::vector<std::pair<std::string, bool>> entries;
        for (const TargetEntry& entry : targets) {
            entries.emplace_back(labelOf(entry.device), entry.reenumerated);
        }
        return entries;
    }

    StorageUTILS utils{&std::cout, false, false};
    DevicePtr first, second;
};

TEST_F(SortedTargets, EntriesFollowTheirDevices)
{
    TargetList targets{{first, true}, {second, false}};
    utils.applyToSortedDevices(targets, false);
    EXPECT_EQ(marked(targets), (std::vector<std::pair<std::string, bool>>{{"c2", false}, {"c1", true}}));
}

TEST_F(SortedTargets, ADeviceInTwoEntriesKeepsBoth)
{
    TargetList targets{{first, true}, {second, false}, {first, false}};
    utils.applyToSortedDevices(targets, false);
    EXPECT_EQ(marked(targets),
              (std::vector<std::pair<std::string, bool>>{{"c1", true}, {"c2", false}, {"c1", false}}));
}

TEST_F(SortedTargets, EmptyListStaysEmpty)
{
    TargetList targets;
    utils.applyToSortedDevices(targets, true);
    EXPECT_TRUE(targets.empty());
}

} // namespace
