#include <gtest/gtest.h>

#include "commands/TolkTraits.h"
#include "operations/framework/UnreadInformation.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

// The marks that the reads of the devices behind a controller leave on it: each read sets its
// command's mark to its outcome, and the information reads, which clear their own marks when
// they start afresh, leave these alone.
namespace {

using Operations::CommandKind;
using Operations::ReadFault;
using Operations::UnreadRead;
using Operations::UnreadReads;

constexpr std::uint8_t BUS = SenseBusParametersTrait::OPCODE;
constexpr std::uint8_t LIST = ScsiOperationCode::REPORT_PHYSICAL_LUNS;
constexpr std::uint8_t CACHE = SenseControllerCacheConfigStatusTrait::OPCODE;

class DeviceMarks : public ::testing::Test {
protected:
    Common::shared_ptr<SchemaTest::Plain> controller = SchemaTest::Make<SchemaTest::Plain>("ctrl");
};

TEST_F(DeviceMarks, EachReadSetsItsCommandsMarkToItsLatestOutcome)
{
    Operations::noteDevicesRead(*controller, CommandKind::CONTROLLER, BUS, ReadFault::CUT_SHORT);
    Operations::noteDevicesRead(*controller, CommandKind::SCSI, LIST, ReadFault::TIMED_OUT);
    Operations::noteDevicesRead(*controller, CommandKind::CONTROLLER, BUS, ReadFault::NOT_VALID);
    EXPECT_EQ(Operations::unreadDevicesOf(*controller),
              (UnreadReads{{LIST, ReadFault::TIMED_OUT, CommandKind::SCSI}, {BUS, ReadFault::NOT_VALID}}));
    Operations::noteDevicesRead(*controller, CommandKind::SCSI, LIST, std::nullopt);
    EXPECT_EQ(Operations::unreadDevicesOf(*controller), (UnreadReads{{BUS, ReadFault::NOT_VALID}}));
    Operations::noteDevicesRead(*controller, CommandKind::CONTROLLER, BUS, std::nullopt);
    EXPECT_TRUE(Operations::unreadDevicesOf(*controller).empty());
}

// A SCSI command and a controller command of one operation code are two reads.
TEST_F(DeviceMarks, AScsiCommandIsNotTheControllerCommandOfItsNumber)
{
    Operations::noteDevicesRead(*controller, CommandKind::SCSI, BUS, ReadFault::COMMAND_FAILED);
    Operations::noteDevicesRead(*controller, CommandKind::CONTROLLER, BUS, std::nullopt);
    EXPECT_EQ(Operations::unreadDevicesOf(*controller), (UnreadReads{{BUS, ReadFault::COMMAND_FAILED, CommandKind::SCSI}}));
    EXPECT_FALSE(Operations::isUnread(*controller, BUS));
}

TEST_F(DeviceMarks, OutliveTheInformationReadsStartingAfreshAndFollowTheirMarks)
{
    Operations::markUnread(*controller, CACHE, ReadFault::CUT_SHORT);
    Operations::noteDevicesRead(*controller, CommandKind::CONTROLLER, BUS, ReadFault::COMMAND_FAILED);
    EXPECT_EQ(Operations::unreadInformationOf(*controller),
              (UnreadReads{{CACHE, ReadFault::CUT_SHORT}, {BUS, ReadFault::COMMAND_FAILED}}));
    Operations::clearUnreadInformation(*controller);
    EXPECT_EQ(Operations::unreadInformationOf(*controller), (UnreadReads{{BUS, ReadFault::COMMAND_FAILED}}));
    EXPECT_TRUE(Operations::isUnread(*controller, BUS));
}

} // namespace
