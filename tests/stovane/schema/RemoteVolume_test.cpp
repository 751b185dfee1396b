#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/RemoteVolume.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

namespace Names = Interface::StorageMod::RemoteVolume;
using Common::shared_ptr;
using Schema::RemoteVolume;

using Attributes = std::vector<std::pair<const char*, const char*>>;

shared_ptr<RemoteVolume> Volume(const Attributes& attributes)
{
    shared_ptr<RemoteVolume> volume(new RemoteVolume);
    for (const auto& [name, value] : attributes) {
        volume->PublishAttribute(Core::Attribute(name, value));
    }
    return volume;
}

const Attributes FULL = {
    {Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "600508B1"}, {Names::ATTR_NAME_VOLUME_BUS_ID, "0"},
    {Names::ATTR_NAME_VOLUME_TARGET_ID, "3"},                {Names::ATTR_NAME_VOLUME_LUN_ID, "1"},
    {Names::ATTR_NAME_VOLUME_DISK_ID, "sdb"},                {Names::ATTR_NAME_VOLUME_NUMBER, "2"},
};

struct IdCase {
    const char* name;
    Attributes attributes;
    const char* id;
};

void PrintTo(const IdCase& c, std::ostream* out) { *out << c.name; }

const IdCase ID_CASES[] = {
    {"FreshVolume", {}, "RV:"},
    {"EveryPieceTagged", FULL, "RV:600508B1,B:0,T:3,L:1,D:sdb,V:2"},
    {"VolumeNumberZero", {{Names::ATTR_NAME_VOLUME_NUMBER, "0"}}, "RV:,V:0"},
    {"AbsentPiecesLeaveNoTag", {{Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "U"}, {Names::ATTR_NAME_VOLUME_LUN_ID, "4"}},
     "RV:U,L:4"},
    {"OtherAttributesTakeNoPart",
     {{Names::ATTR_NAME_VOLUME_IN_USE, "1"},
      {Names::ATTR_NAME_VOLUME_ACCESS_NAME, "/dev/sdb"},
      {Names::ATTR_NAME_VOLUME_ENCLOSURE_PRODUCT_ID, "P"},
      {Names::ATTR_NAME_VOLUME_ENCLOSURE_WWID, "W"}},
     "RV:"},
};

class RemoteVolumeUniqueID : public testing::TestWithParam<IdCase> {};

TEST_P(RemoteVolumeUniqueID, IsBuiltFromTheIdentityAttributes)
{
    EXPECT_EQ(Volume(GetParam().attributes)->GetUniqueID(), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(Volumes, RemoteVolumeUniqueID, testing::ValuesIn(ID_CASES),
                         [](const testing::TestParamInfo<IdCase>& info) { return info.param.name; });

TEST(RemoteVolumeUniqueID, ParentTakesNoPart)
{
    OwnerTest::Tree tree{{OwnerTest::ARRAY_CONTROLLER, "AC:1"}};
    auto volume = SchemaTest::Attach(tree.bottom(), Volume(FULL));

    EXPECT_EQ(volume->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "RV:600508B1,B:0,T:3,L:1,D:sdb,V:2");
}

struct SplitCase {
    const char* name;
    Attributes left;
    Attributes right;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

// Different addresses whose texts would be equal once run together.
const SplitCase SPLIT_CASES[] = {
    {"BusAndTarget",
     {{Names::ATTR_NAME_VOLUME_BUS_ID, "1"}, {Names::ATTR_NAME_VOLUME_TARGET_ID, "23"}},
     {{Names::ATTR_NAME_VOLUME_BUS_ID, "12"}, {Names::ATTR_NAME_VOLUME_TARGET_ID, "3"}}},
    {"LunAndDiskId",
     {{Names::ATTR_NAME_VOLUME_LUN_ID, "1"}, {Names::ATTR_NAME_VOLUME_DISK_ID, "0sdb"}},
     {{Names::ATTR_NAME_VOLUME_LUN_ID, "10"}, {Names::ATTR_NAME_VOLUME_DISK_ID, "sdb"}}},
    {"PieceMovedToAnotherAttribute", {{Names::ATTR_NAME_VOLUME_TARGET_ID, "5"}}, {{Names::ATTR_NAME_VOLUME_LUN_ID, "5"}}},
};

class RemoteVolumeSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(RemoteVolumeSplit, DifferentAddressesAreDifferentDevices)
{
    auto left = Volume(GetParam().left);
    auto right = Volume(GetParam().right);

    EXPECT_NE(left->GetUniqueID(), right->GetUniqueID());
    EXPECT_FALSE(left->IsSameDevice(right.get()));
}

INSTANTIATE_TEST_SUITE_P(Volumes, RemoteVolumeSplit, testing::ValuesIn(SPLIT_CASES),
                         [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(RemoteVolumeRediscovery, ChangedUseKeepsTheNodeAndMergesTheAttributes)
{
    OwnerTest::Tree tree{{OwnerTest::ARRAY_CONTROLLER, "AC:1"}};
    Attributes first = FULL;
    first.emplace_back(Names::ATTR_NAME_VOLUME_IN_USE, "0");
    Attributes again = FULL;
    again.emplace_back(Names::ATTR_NAME_VOLUME_IN_USE, "1");
    auto kept = SchemaTest::Attach(tree.bottom(), Volume(first));

    EXPECT_FALSE(tree.bottom().PublishDevice(Volume(again)));

    EXPECT_EQ(kept->GetValueFor(Names::ATTR_NAME_VOLUME_IN_USE), "1");
}

TEST(RemoteVolumeRediscovery, ChangedVolumeNumberIsANewDevice)
{
    OwnerTest::Tree tree{{OwnerTest::ARRAY_CONTROLLER, "AC:1"}};
    SchemaTest::Attach(tree.bottom(), Volume(FULL));
    Attributes renumbered = FULL;
    renumbered.back().second = "3";

    EXPECT_TRUE(tree.bottom().PublishDevice(Volume(renumbered)));
}

}  // namespace
