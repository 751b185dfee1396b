#include <list>

#include <gtest/gtest.h>

#include "libtrsimgr/BUSINESS/DeviceRecord.h"
#include "libtrsimgr/BUSINESS/TopologyConfiguration.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/LINUXOS/OsInstance.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

using namespace ReveVad::ObjectType;

namespace {

const TopologyConfiguration topology;

bool sameSpecs(const std::list<TopologyConfiguration::ChildSpec>& a, const std::list<TopologyConfiguration::ChildSpec>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.childType == y.childType && x.expectedCount == y.expectedCount;
    });
}

} // namespace

TEST(TopologyConfiguration, NamesOnlyTheTypesOfTheNameTable)
{
    EXPECT_STREQ(topology.getTypeStrName(nonVantisClass), "");
    EXPECT_STREQ(topology.getTypeStrName(none), "");
    EXPECT_STREQ(topology.getTypeStrName(nonVantisController), "NonVantisController");
    EXPECT_STREQ(topology.getTypeStrName(csmiDevice), "CSMI Device");
}

TEST(TopologyConfiguration, ChildListsFollowTheTable)
{
    EXPECT_TRUE(topology.getChildrenTypes(physicalDisk).empty());
    const auto arrayClass = topology.getChildrenTypes(hostArray);
    EXPECT_EQ(arrayClass.size(), 14u);
    EXPECT_TRUE(sameSpecs(arrayClass, topology.getChildrenTypes(nonVantisClass)));
    EXPECT_EQ(arrayClass.front().childType, hostController);
    EXPECT_EQ(arrayClass.front().expectedCount, 24u);
    EXPECT_EQ(arrayClass.back().childType, nonVantisController);
    EXPECT_EQ(topology.getChildrenTypes(fibreChannel).size(), 12u);
    EXPECT_TRUE(sameSpecs(topology.getChildrenTypes(hostController), topology.getChildrenTypes(nonVantisController)));
    EXPECT_EQ(topology.getChildrenTypes(remoteDevice).front().expectedCount, 16u);
    const auto topObject = topology.getChildrenTypes(none);
    ASSERT_EQ(topObject.size(), 3u);
    EXPECT_EQ(topObject.back().childType, failedHostController);
}

TEST(TopologyConfiguration, AncestorsReachThroughIntermediateTypes)
{
    struct Case {
        std::uint32_t ancestor;
        std::uint32_t descendant;
        bool related;
    };
    for (const Case& c : {Case{remoteDevice, diskExtent, true}, Case{physicalDisk, diskExtent, false},
                          Case{hostController, diskExtent, true}, Case{none, hostController, true},
                          Case{remoteDevice, remoteDevice, true}, Case{logicalDisk, physicalDisk, false},
                          Case{root, diskExtent, true}}) {
        EXPECT_EQ(topology.isAncestorDescendantRelation(c.ancestor, c.descendant), c.related)
            << std::hex << c.ancestor << " " << c.descendant;
    }
    EXPECT_TRUE(topology.isParentChildRelation(logicalDiskLocal, diskExtent));
    EXPECT_FALSE(topology.isParentChildRelation(hostController, diskExtent));
}

TEST(DeviceRecord, MarksOnlyTheTypesItWasBuiltWithUntilOneIsAdded)
{
    OperatingSystem::OsInterface::setSource(&OperatingSystem::OsInstance);
    DeviceRecord empty({});
    EXPECT_FALSE(empty.hasMarkFor(logicalDisk));
    EXPECT_FALSE(empty.getMarkFor(logicalDisk));
    empty.MarkAll(true);
    EXPECT_FALSE(empty.hasMarkFor(logicalDisk));
    empty.Mark(logicalDisk, true);
    EXPECT_TRUE(empty.hasMarkFor(logicalDisk));
    EXPECT_TRUE(empty.getMarkFor(logicalDisk));

    DeviceRecord controller(topology.getChildrenTypes(hostController));
    EXPECT_TRUE(controller.hasMarkFor(logicalDisk));
    EXPECT_FALSE(controller.getMarkFor(logicalDisk));
    controller.MarkAll(true);
    EXPECT_TRUE(controller.getMarkFor(tape));
    controller.Lock(tape);
    controller.Unlock(tape);
    controller.Lock(diskExtent);
    controller.Unlock(diskExtent);
}
