#include <gtest/gtest.h>

#include <cstring>

#include "schema/BusRescanSetting.h"
#include "schema/LogicalDriveDeletion.h"
#include "tests/stovane/schema/LogicalDriveTestTree.h"

namespace {

using namespace LogicalDriveTest;
namespace Deletion = Schema::LogicalDriveDeletion;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace ResultNames = Interface::MAVEMod::OperationReturn;

using Step = std::pair<std::uint8_t, std::uint16_t>;

class DeletionTest : public ::testing::Test {
protected:
    void makePrimary(Core::Device& drive, std::uint16_t cacheNumber)
    {
        publish(drive, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
        publish(drive, DriveNames::ATTR_NAME_CACHE_LUN, Common::printfText("%u", unsigned{cacheNumber}));
    }
    void makeCache(Core::Device& drive, std::uint16_t primaryNumber)
    {
        publish(drive, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN);
        publish(drive, DriveNames::ATTR_NAME_PRIMARY_LUN, Common::printfText("%u", unsigned{primaryNumber}));
    }
    CommandBuffer& stored(std::uint16_t drive, std::uint32_t block) { return tree.channel().blocks[{drive, block}]; }
    void giveBootRecord(std::uint16_t drive)
    {
        CommandBuffer boot(512, 0x11);
        boot[510] = 0x55;
        boot[511] = 0xAA;
        tree.channel().blocks[{drive, 0}] = boot;
    }

    // The configuration and SSD-cache commands, in order, with the unit they address.
    std::vector<Step> configurationSteps() const
    {
        std::vector<Step> steps;
        for (const auto& [opcode, unit, address] : tree.controller->trace())
            if (opcode == READ_CONFIGURATION || opcode == WRITE_CONFIGURATION || opcode == SSD_CACHE)
                steps.emplace_back(opcode, unit);
        return steps;
    }
    // The drives whose configuration was written, in order.
    std::vector<std::uint16_t> deleted() const
    {
        std::vector<std::uint16_t> units;
        for (const auto& [opcode, unit] : configurationSteps())
            if (opcode == WRITE_CONFIGURATION)
                units.push_back(unit);
        return units;
    }
    Core::OperationReturn run(Core::Device& device, bool forced = true)
    {
        return Deletion::deleteLogicalDrives(device, forced, false, withdrawal);
    }

    Tree tree;
    RecordingWithdrawal withdrawal;
};

TEST_F(DeletionTest, NothingBelowSendsNothingAndStillRescans)
{
    auto array = tree.addArray("A1");
    EXPECT_TRUE(run(*array).IsSuccess());
    EXPECT_TRUE(tree.channel().sent.empty());
    EXPECT_EQ(tree.scsi().rescans, 1);
}

TEST_F(DeletionTest, NoRescanWhenConfigurationRescansAreOff)
{
    auto array = tree.addArray("A1");
    Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(false);
    run(*array);
    Operations::BusRescanSetting::setRescanAfterConfigurationEnabled(true);
    EXPECT_EQ(tree.scsi().rescans, 0);
}

TEST_F(DeletionTest, DeleteConfigurationClearsOnlyTheAssignedDrives)
{
    auto array = tree.addArray("A1");
    auto drive = tree.addDrive(*array, 6);
    CommandBuffer record(512);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(i + 3);
    tree.channel().configurations[6] = record;
    EXPECT_TRUE(Deletion::deleteConfiguration(*drive).IsSuccess());
    CommandBuffer expected = record;
    expected[10] = 0;
    expected[11] = 0;
    EXPECT_EQ(tree.channel().configurations[6], expected);
    EXPECT_EQ(tree.channel().sentWith(READ_CONFIGURATION).at(0).request.blockCount, 0u);
}

TEST_F(DeletionTest, AFailedConfigurationReadSendsNoWrite)
{
    auto array = tree.addArray("A1");
    auto drive = tree.addDrive(*array, 6);
    tree.channel().failing.insert({READ_CONFIGURATION, 6});
    const Core::OperationReturn result = Deletion::deleteConfiguration(*drive);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_TRUE(tree.channel().sentWith(WRITE_CONFIGURATION).empty());
}

TEST_F(DeletionTest, DrivesAreDeletedByDataOffsetWithLabelsInvalidatedAndDisksWithdrawn)
{
    auto array = tree.addArray("A1");
    tree.addDrive(*array, 1, 500);
    tree.addDrive(*array, 2, 100);
    tree.addDrive(*array, 3, 500);
    giveBootRecord(2);
    EXPECT_TRUE(run(*array).IsSuccess());
    EXPECT_EQ(deleted(), (std::vector<std::uint16_t>{2, 1, 3}));
    EXPECT_EQ(withdrawal.withdrawn, (std::vector<Common::string>{"2", "1", "3"}));
    EXPECT_EQ(stored(2, 0)[510], 0xDE);
}

TEST_F(DeletionTest, AFailedDeletionPutsTheLabelsBackAndLeavesTheRest)
{
    auto array = tree.addArray("A1");
    tree.addDrive(*array, 1, 0);
    tree.addDrive(*array, 2, 100);
    giveBootRecord(1);
    const CommandBuffer boot = stored(1, 0);
    tree.channel().failing.insert({WRITE_CONFIGURATION, 1});
    const Core::OperationReturn result = run(*array);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(result.HasAttribute(ResultNames::ATTR_NAME_SCSI_STATUS));
    EXPECT_EQ(stored(1, 0), boot) << "the drive stays configured and keeps its boot record";
    EXPECT_EQ(tree.channel().sentWith(WRITE_BLOCK).size(), 2u) << "invalidated once, written back once";
    EXPECT_EQ(deleted(), (std::vector<std::uint16_t>{1}));
    EXPECT_EQ(tree.scsi().rescans, 1);
}

TEST_F(DeletionTest, AnUnreachableDriveKeepsItsLabelsUntouched)
{
    auto array = tree.addArray("A1");
    auto drive = tree.addDrive(*array, 1);
    publish(*drive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
    giveBootRecord(1);
    EXPECT_TRUE(run(*drive).IsSuccess());
    EXPECT_TRUE(tree.channel().sentWith(READ_BLOCK).empty());
    EXPECT_EQ(withdrawal.withdrawn.size(), 1u);
}

TEST_F(DeletionTest, APrimaryLunAloneTearsItsCacheDownFirst)
{
    auto data = tree.addArray("A1");
    auto cache = tree.addArray("C1", true);
    auto primary = tree.addDrive(*data, 1);
    makePrimary(*primary, 7);
    makeCache(*tree.addDrive(*cache, 7), 1);
    giveBootRecord(1);
    EXPECT_TRUE(run(*primary, false).IsSuccess());
    const std::vector<Step> expected{{SSD_CACHE, 7},           {READ_CONFIGURATION, 7}, {WRITE_CONFIGURATION, 7},
                                     {READ_CONFIGURATION, 1}, {WRITE_CONFIGURATION, 1}};
    EXPECT_EQ(configurationSteps(), expected);
    EXPECT_EQ(tree.channel().sentWith(SSD_CACHE).at(0).request.addressWord, (3u << 16) | 7u);
    EXPECT_EQ(tree.channel().sentWith(SSD_CACHE).at(0).request.unitByte, 1);
    EXPECT_EQ(stored(1, 0)[510], 0xDE);
    EXPECT_EQ(withdrawal.withdrawn, (std::vector<Common::string>{"1"}));
}

TEST_F(DeletionTest, ACacheDriveIsDestroyedByItsOwnNumberAndKeepsItsBlocks)
{
    auto cache = tree.addArray("C1", true);
    auto drive = tree.addDrive(*cache, 5);
    makeCache(*drive, 1);
    EXPECT_TRUE(run(*drive).IsSuccess());
    EXPECT_EQ(tree.channel().sentWith(SSD_CACHE).at(0).request.addressWord, (2u << 16) | 5u);
    EXPECT_TRUE(tree.channel().sentWith(READ_BLOCK).empty());
    EXPECT_TRUE(withdrawal.withdrawn.empty());
    EXPECT_EQ(deleted(), (std::vector<std::uint16_t>{5}));
}

TEST_F(DeletionTest, AFailedCacheTeardownIsReportedAndDeletesNothing)
{
    auto data = tree.addArray("A1");
    auto cache = tree.addArray("C1", true);
    auto primary = tree.addDrive(*data, 1);
    makePrimary(*primary, 7);
    makeCache(*tree.addDrive(*cache, 7), 1);
    tree.channel().failing.insert({SSD_CACHE, 7});
    EXPECT_FALSE(run(*primary).IsSuccess());
    EXPECT_TRUE(deleted().empty());
}

TEST_F(DeletionTest, AFailedCachePartnerDeletionIsReported)
{
    auto data = tree.addArray("A1");
    auto cache = tree.addArray("C1", true);
    auto primary = tree.addDrive(*data, 1);
    makePrimary(*primary, 7);
    makeCache(*tree.addDrive(*cache, 7), 1);
    tree.channel().failing.insert({WRITE_CONFIGURATION, 7});
    EXPECT_FALSE(run(*primary).IsSuccess());
    EXPECT_TRUE(tree.channel().sentWith(READ_BLOCK).empty());
}

TEST_F(DeletionTest, ANotConfiguredDriveSkipsTheTeardownButIsDeleted)
{
    auto data = tree.addArray("A1");
    auto cache = tree.addArray("C1", true);
    auto primary = tree.addDrive(*data, 1);
    makePrimary(*primary, 7);
    publish(*primary, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_NOT_CONFIGURED);
    makeCache(*tree.addDrive(*cache, 7), 1);
    EXPECT_TRUE(run(*primary).IsSuccess());
    EXPECT_EQ(configurationSteps(), (std::vector<Step>{{READ_CONFIGURATION, 1}, {WRITE_CONFIGURATION, 1}}));
}

class CachePartnerOrder : public DeletionTest {
protected:
    // Primary LUNs 1 and 2 on array A1 with cache drives 10 (offset 0) and 11 (offset 100),
    // a plain drive 3; and a cache drive 12 for another array at the given offset.
    void build(std::uint64_t foreignOffset)
    {
        data = tree.addArray("A1");
        auto other = tree.addArray("A2");
        auto cache = tree.addArray("C1", true);
        tree.addDrive(*data, 3, 50);
        auto first = tree.addDrive(*data, 1, 300);
        auto second = tree.addDrive(*data, 2, 200);
        makePrimary(*first, 10);
        makePrimary(*second, 11);
        makeCache(*tree.addDrive(*cache, 10, 0), 1);
        makeCache(*tree.addDrive(*cache, 11, 100), 2);
        makeCache(*tree.addDrive(*cache, 12, foreignOffset), 9);
        makePrimary(*tree.addDrive(*other, 9), 12);
    }

    Common::shared_ptr<Node> data;
};

TEST_F(CachePartnerOrder, PartnersOutOfPlaceFailBeforeAnyCommand)
{
    build(50);
    const Core::OperationReturn result = run(*data);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_STATUS), ResultNames::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_TRUE(tree.channel().sent.empty());
    EXPECT_EQ(tree.scsi().rescans, 0);
}

TEST_F(CachePartnerOrder, PrimaryLunsGoInTheOrderOfTheirPartnersThenTheRest)
{
    build(200);
    EXPECT_TRUE(run(*data).IsSuccess());
    EXPECT_EQ(deleted(), (std::vector<std::uint16_t>{10, 11, 1, 2, 3}));
}

TEST_F(DeletionTest, APrimaryLunWithoutAPartnerMakesTheRunFail)
{
    auto data = tree.addArray("A1");
    auto cache = tree.addArray("C1", true);
    auto first = tree.addDrive(*data, 1, 0);
    auto second = tree.addDrive(*data, 2, 100);
    tree.addDrive(*data, 3, 200);
    makePrimary(*first, 10);
    makePrimary(*second, 11);
    makeCache(*tree.addDrive(*cache, 10), 1);
    const Core::OperationReturn result = run(*data);
    EXPECT_FALSE(result.IsSuccess()) << "drive 2 is left configured";
    EXPECT_EQ(deleted(), (std::vector<std::uint16_t>{10, 1, 3}));
}

TEST_F(DeletionTest, ClearConfigurationDeletesEveryCachingArrayFirst)
{
    auto data = tree.addArray("A1");
    auto firstCache = tree.addArray("C1", true);
    auto secondCache = tree.addArray("C2", true);
    auto primary = tree.addDrive(*data, 1);
    makePrimary(*primary, 7);
    makeCache(*tree.addDrive(*firstCache, 7), 1);
    makeCache(*tree.addDrive(*secondCache, 8), 4);
    EXPECT_TRUE(run(*tree.controller).IsSuccess());
    const std::vector<Step> expected{{SSD_CACHE, 7},           {READ_CONFIGURATION, 7}, {WRITE_CONFIGURATION, 7},
                                     {SSD_CACHE, 8},           {READ_CONFIGURATION, 8}, {WRITE_CONFIGURATION, 8},
                                     {READ_CONFIGURATION, 1}, {WRITE_CONFIGURATION, 1}};
    EXPECT_EQ(configurationSteps(), expected);
    EXPECT_EQ(tree.scsi().rescans, 3) << "each nested run rescans";
}

TEST_F(DeletionTest, AFailedNestedRunFailsTheClearConfiguration)
{
    auto data = tree.addArray("A1");
    auto cache = tree.addArray("C1", true);
    tree.addDrive(*data, 1);
    makeCache(*tree.addDrive(*cache, 7), 4);
    tree.channel().failing.insert({WRITE_CONFIGURATION, 1});
    EXPECT_FALSE(run(*tree.controller).IsSuccess());
}

TEST_F(DeletionTest, WithoutACachingArrayAllDrivesGoByOffsetAcrossArrays)
{
    auto first = tree.addArray("A1");
    auto second = tree.addArray("A2");
    tree.addDrive(*first, 1, 300);
    tree.addDrive(*second, 2, 100);
    tree.addDrive(*first, 3, 200);
    EXPECT_TRUE(run(*tree.controller).IsSuccess());
    EXPECT_EQ(deleted(), (std::vector<std::uint16_t>{2, 3, 1}));
    EXPECT_EQ(tree.scsi().rescans, 1);
}

TEST(DeletionOutsideTheTree, FailsWithoutSending)
{
    auto array = SchemaTest::Make<Node>("A1");
    RecordingWithdrawal withdrawal;
    EXPECT_FALSE(Deletion::deleteLogicalDrives(*array, true, false, withdrawal).IsSuccess());
}

}  // namespace
