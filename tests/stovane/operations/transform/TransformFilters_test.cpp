#include "HealTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ConfigModUnavailableReasons.h"
#include "operations/transform/ArrayUsedBlocks.h"
#include "operations/transform/FilterIsNotBackupLogicalDevice.h"

// The split-mirror backup filter and the blocks an array uses on each drive.
namespace {

using namespace HealTest;

namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

TEST(FilterIsNotBackupLogicalDevice, OnlyBackupHalvesAreRefused)
{
    const std::string refused = Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE;
    const struct {
        const char* name;
        bool onArray;
        const char* type;
        std::string answer;
    } cases[] = {
        {"backup array", true, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP, refused},
        {"orphaned backup array", true, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN, refused},
        {"primary array", true, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY, AVAILABLE},
        {"array without a type", true, nullptr, AVAILABLE},
        {"backup logical drive", false, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP, refused},
        {"orphaned backup logical drive", false, LogicalNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN, refused},
        // The array's type names mean nothing on a logical drive.
        {"logical drive typed as a backup array", false, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP, AVAILABLE},
    };
    for (const auto& c : cases) {
        HealTree tree;
        Common::shared_ptr<Core::Device> device = tree.array;
        const char* attribute = ArrayNames::ATTR_NAME_ARRAY_TYPE;
        if (!c.onArray) {
            device = tree.logical[0];
            attribute = LogicalNames::ATTR_NAME_LOGICAL_DRIVE_TYPE;
        }
        if (c.type != nullptr) {
            publish(*device, attribute, c.type);
        }
        Operations::FilterIsNotBackupLogicalDevice filter;
        EXPECT_EQ(answerOf(filter.Apply(device)), c.answer) << c.name;
    }
    Operations::FilterIsNotBackupLogicalDevice filter;
    HealTree tree;
    publish(*tree.tree.controller, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP);
    EXPECT_EQ(answerOf(filter.Apply(tree.tree.controller)), AVAILABLE) << "a controller";
}

TEST(ArrayUsedBlocksPerDrive, TheLogicalDriveWithTheGreatestOffsetEndsTheUse)
{
    HealTree none(std::vector<std::uint32_t>{});
    EXPECT_EQ(Operations::arrayUsedBlocksPerDrive(none.array), 0U);

    HealTree tree({0, 1, 2});
    publish(*tree.logical[0], LogicalNames::ATTR_NAME_DATA_OFFSET, "500");
    publish(*tree.logical[0], LogicalNames::ATTR_NAME_BLOCKS_PER_DRIVE, "10");
    EXPECT_EQ(Operations::arrayUsedBlocksPerDrive(tree.array), 510U) << "not the last found";

    publish(*tree.logical[2], LogicalNames::ATTR_NAME_DATA_OFFSET, "500");
    publish(*tree.logical[2], LogicalNames::ATTR_NAME_BLOCKS_PER_DRIVE, "30");
    EXPECT_EQ(Operations::arrayUsedBlocksPerDrive(tree.array), 530U) << "of equal offsets the later";

    tree.logical[1]->UnpublishAttribute(LogicalNames::ATTR_NAME_DATA_OFFSET);
    EXPECT_EQ(Operations::arrayUsedBlocksPerDrive(tree.array), 530U) << "no offset reads as 0";
}

}  // namespace
