/*
 * Checks how the data drives of a logical drive are split into mirror or parity groups from the
 * pair table that the controller returns. The fixture builds a controller, an array and a logical
 * drive, and scripts the table as the router's reply to MIRROR_DRIVE_PAIRS_OPCODE. A test then
 * performs the discovery on the logical drive and reads the groups back from its children. Two
 * more tests cover a controller without pair information and a logical drive that hangs directly
 * under the root.
 */
#include "OperationTestFixture.h"

#include "operations/discovery/DiscoverDriveGroups.h"
#include "operations/discovery/DriveMaps.h"
#include "schema/Array.h"
#include "schema/LogicalDrive.h"
#include "schema/MirrorGroup.h"
#include "schema/ParityGroup.h"

namespace {

using namespace OperationTest;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;

constexpr IMHandle CONTROLLER = 13;

using Groups = std::vector<std::vector<unsigned>>;

// dataDrives and entries run in parallel, so both need the same length. An empty expected list
// means that the discovery succeeds but publishes no group.
struct GroupCase {
    const char* raid;
    std::vector<unsigned> dataDrives;
    std::vector<std::uint16_t> entries; // the pair-table entry of each data drive
    Groups expected;                     // the drive lists of groups 0, 1, ...
};

void PrintTo(const GroupCase& c, std::ostream* out)
{
    *out << c.raid << ", pair entries";
    for (const std::uint16_t entry : c.entries)
        *out << " " << entry;
}

class DriveGroupDiscovery : public OperationFixture, public testing::WithParamInterface<GroupCase> {
protected:
    Schema::LogicalDrive& logicalDrive(const GroupCase& groupCase, bool pairInfo = true)
    {
        Schema::ArrayController& controller = addController(CONTROLLER);
        IDENTIFY_CONTROLLER identify{};
        // Bit 0x10 tells the discovery that a pair table can be asked for; with the bit clear no
        // request goes out.
        identify.bMoreControllerFlags = pairInfo ? 0x10 : 0;
        controller.setIdentifyFlags(identify);
        PhysicalDriveMap data = Operations::DriveMaps::emptyPhysicalMap(controller);
        ReplyBuilder pairs(1024);
        for (std::size_t i = 0; i < groupCase.dataDrives.size(); ++i) {
            data.setDrive(groupCase.dataDrives[i]);
            // The table is indexed by drive number with two bytes per entry, so the entry of drive
            // 4 starts at byte 8.
            pairs.word(2 * groupCase.dataDrives[i], groupCase.entries[i]);
        }
        router.onTolk(CONTROLLER, MIRROR_DRIVE_PAIRS_OPCODE, pairs.reply());
        auto* array = new Schema::Array(0, LogicalDriveMap(), data, PhysicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(),
                                        PhysicalDriveMap(), {}, 0, false);
        controller.PublishDevice(Common::shared_ptr<Core::Device>(array));
        auto* drive = new Schema::LogicalDrive(1, "", "", "", "", 0, false, "");
        array->PublishDevice(Common::shared_ptr<Core::Device>(drive));
        drive->PublishAttribute(Core::Attribute(LogicalDriveNames::ATTR_NAME_RAID, groupCase.raid));
        return *drive;
    }

    template <class Group>
    static Groups groupsOf(Core::Device& drive)
    {
        Groups groups;
        for (const auto& child : childrenOf(drive)) {
            // Children of another type are passed over. The order of the rest is kept, so the
            // comparison also checks which group is number 0.
            const auto* group = dynamic_cast<const Group*>(child.get());
            if (group != nullptr) {
                groups.emplace_back(group->getDeviceNumbers().begin(), group->getDeviceNumbers().end());
            }
        }
        return groups;
    }
};

TEST_P(DriveGroupDiscovery, ThePairTableGivesTheGroups)
{
    Schema::LogicalDrive& drive = logicalDrive(GetParam());
    EXPECT_TRUE(perform<Operations::DiscoverMirrorGroup>(drive).IsSuccess());
    EXPECT_TRUE(perform<Operations::DiscoverParityGroup>(drive).IsSuccess());
    const bool parity = std::string(GetParam().raid) == LogicalDriveNames::ATTR_VALUE_RAID_50;
    const Groups groups = parity ? groupsOf<Schema::ParityGroup>(drive) : groupsOf<Schema::MirrorGroup>(drive);
    EXPECT_EQ(groups, GetParam().expected);
}

// For RAID 1 and 10 an entry names the partner: with {2, 3, 0, 1}, drives 0 and 1 form group 0,
// and their partners 2 and 3 form group 1. A partner outside the data drives, such as 9, is still
// listed. For the ADM levels equal entries mark a set of three, whose last drive goes to group 0;
// sets of another size, or the entry 96, give no groups. For RAID 50 the low byte counts, so 0 and
// 0x0100 share a group.
INSTANTIATE_TEST_SUITE_P(
    Levels, DriveGroupDiscovery,
    testing::Values(GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_1, {0, 1}, {1, 0}, {{0}, {1}}},
                    GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_10, {0, 1, 2, 3}, {2, 3, 0, 1}, {{0, 1}, {2, 3}}},
                    GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_10, {0, 1, 2, 3}, {1, 0, 3, 2}, {{0, 2}, {1, 3}}},
                    GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_1, {4}, {9}, {{4}, {9}}},
                    GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_10ADM, {0, 1, 2, 3, 4, 5}, {0, 0, 0, 1, 1, 1},
                              {{2, 5}, {1, 4}, {0, 3}}},
                    GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_1ADM, {0, 1, 2, 3}, {0, 0, 0, 0}, {}},
                    GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_1ADM, {0, 1, 2}, {96, 96, 96}, {}},
                    GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_1ADM, {0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 1, 1}, {}},
                    GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_50, {0, 1, 2, 3}, {2, 0, 2, 0x0100}, {{1, 3}, {0, 2}}},
                    GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_5, {0, 1}, {0, 0}, {}}));

TEST_F(DriveGroupDiscovery, AControllerWithoutPairInformationSendsNothing)
{
    Schema::LogicalDrive& drive = logicalDrive(GroupCase{LogicalDriveNames::ATTR_VALUE_RAID_1, {0, 1}, {1, 0}, {}}, false);
    EXPECT_TRUE(perform<Operations::DiscoverMirrorGroup>(drive).IsSuccess());
    EXPECT_TRUE(childrenOf(drive).empty());
    // The missing groups alone would not show that the table was left unasked; the count does.
    EXPECT_EQ(router.countTolk(MIRROR_DRIVE_PAIRS_OPCODE), 0U);
}

TEST_F(DriveGroupDiscovery, ALogicalDriveWithoutOwnerHasNoGroups)
{
    Common::shared_ptr<Core::Device> drive(new Schema::LogicalDrive(1, "", "", "", "", 0, false, ""));
    drive->PublishAttribute(Core::Attribute(LogicalDriveNames::ATTR_NAME_RAID, LogicalDriveNames::ATTR_VALUE_RAID_1));
    root->PublishDevice(drive);
    EXPECT_TRUE(perform<Operations::DiscoverMirrorGroup>(*drive).IsSuccess());
    EXPECT_TRUE(childrenOf(*drive).empty());
}

}  // namespace
