#include <gtest/gtest.h>

#include "commands/EnclosureDiagnosticCommands.h"
#include "commands/TolkTraits.h"
#include "operations/framework/UnreadInformation.h"
#include "payload_layouts/ScsiOperationCodes.h"
#include "tests/stovane/commands/ScriptedDevices.h"
#include "tests/stovane/schema/SchemaTestDevices.h"
#include "transport/LowLevelStatus.h"

#include <optional>
#include <vector>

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

// The marks of a device's own reads, which come with its discovery: each read sets its mark to
// its outcome, and a device found again hands its marks, none left included, to the one it
// merges into.
TEST_F(DeviceMarks, TheOwnReadsOfADeviceFoundAgainReplaceThoseOfTheKeptOne)
{
    constexpr std::uint8_t VERSIONS = ScsiOperationCode::READ_BUFFER;
    const auto kept = SchemaTest::Attach(*controller, SchemaTest::Make<SchemaTest::PlainLeaf>("sep"));
    Operations::noteRead(*kept, CommandKind::SCSI, VERSIONS, ReadFault::NOT_VALID);
    Operations::noteRead(*kept, CommandKind::SCSI, LIST, ReadFault::TIMED_OUT);
    Operations::noteRead(*kept, CommandKind::SCSI, LIST, std::nullopt);
    EXPECT_EQ(Operations::unreadInformationOf(*kept), (UnreadReads{{VERSIONS, ReadFault::NOT_VALID, CommandKind::SCSI}}));
    EXPECT_TRUE(Operations::unreadDevicesOf(*kept).empty());

    const auto found = SchemaTest::Make<SchemaTest::PlainLeaf>("sep");
    Operations::noteRead(*found, CommandKind::SCSI, VERSIONS, std::nullopt);
    EXPECT_FALSE(controller->PublishDevice(found)) << "merged into the kept device";
    EXPECT_TRUE(Operations::unreadInformationOf(*kept).empty());
}

// A read of what a device may not hold: the device's answer that it has none (a check condition
// of an illegal request) leaves nothing unread; every other failure, and a reply not taken
// whole, is unread for its reason.
struct OptionalReadCase {
    const char* name;
    TestSupport::ScriptedReply reply;
    std::optional<ReadFault> optional;
    std::optional<ReadFault> required;
};

void PrintTo(const OptionalReadCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::uint8_t> oneVersion(std::uint8_t length)
{
    std::vector<std::uint8_t> buffer(ReadEnclosureSubcomponentVersions::DATA_LENGTH);
    buffer[3] = length;
    buffer[4] = ReadEnclosureSubcomponentVersions::DESCRIPTOR_MARK;
    std::memcpy(buffer.data() + 8, "1.20", 4);
    return buffer;
}

using TestSupport::ScriptedReply;

const OptionalReadCase OPTIONAL_READ_CASES[] = {
    {"Whole", ScriptedReply::withData(oneVersion(8)), std::nullopt, std::nullopt},
    {"NoSuchBuffer", ScriptedReply::checkCondition(0x05, 0x24), std::nullopt, ReadFault::COMMAND_FAILED},
    {"NotReady", ScriptedReply::checkCondition(0x02, 0x04, 0x01), ReadFault::COMMAND_FAILED, ReadFault::COMMAND_FAILED},
    {"RefusedByTheController", ScriptedReply().withCommandStatus(4), ReadFault::COMMAND_FAILED, ReadFault::COMMAND_FAILED},
    {"TimedOut", ScriptedReply::transportFailure(LowLevelStatus::TIMED_OUT), ReadFault::TIMED_OUT, ReadFault::TIMED_OUT},
    {"CutShortOnTheWay", ScriptedReply::transportFailure(LowLevelStatus::DATA_UNDERRUN), ReadFault::CUT_SHORT,
     ReadFault::CUT_SHORT},
    {"EndedEarly", ScriptedReply::withData(oneVersion(8)).withCommandStatus(2), ReadFault::CUT_SHORT, ReadFault::CUT_SHORT},
    {"NotTheBuffer", ScriptedReply::withData(oneVersion(16)), ReadFault::NOT_VALID, ReadFault::NOT_VALID},
};

class OptionalRead : public ::testing::TestWithParam<OptionalReadCase> {};

TEST_P(OptionalRead, IsUnreadUnlessTheDeviceAnsweredItHasNone)
{
    const OptionalReadCase& c = GetParam();
    TestSupport::ScriptedSCSIDevice device;
    device.script.add(c.reply);
    std::vector<std::uint8_t> reply(ReadEnclosureSubcomponentVersions::DATA_LENGTH);
    ReadEnclosureSubcomponentVersions read(reply.data());
    const bool sent = read.execute(&device);
    EXPECT_EQ(Operations::optionalReadFault(read, sent, read.verdict()), c.optional);
    EXPECT_EQ(Operations::readFault(read, sent, read.verdict()), c.required);
}

INSTANTIATE_TEST_SUITE_P(Replies, OptionalRead, ::testing::ValuesIn(OPTIONAL_READ_CASES),
                         [](const ::testing::TestParamInfo<OptionalReadCase>& info) { return std::string(info.param.name); });

} // namespace
