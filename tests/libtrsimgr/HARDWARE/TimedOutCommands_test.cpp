// The memory of the commands a unit left unanswered: after one time-out, which later requests
// are answered "timed out" without being sent.
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/HARDWARE/TimedOutCommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/CommandLine.h"

using namespace Hardware::TimedOutCommands;

namespace {

ReveVad::REVEVAD_SCSI_REQUEST requestFor(std::vector<std::uint8_t>& cdb)
{
    ReveVad::REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb.data();
    request.cdbLength = static_cast<std::uint32_t>(cdb.size());
    return request;
}

// A legacy read of `opcode` for logical drive `unit`.
std::vector<std::uint8_t> legacyRead(std::uint8_t opcode, std::uint8_t unit)
{
    return {0x26, unit, 0, 0, 0, 0, opcode, 0x02, 0x00, 0};
}

// Each test is a command line of its own, so that what another test, or this one in an earlier
// repetition, noted does not hold for it.
class TimedOutCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::beginCommandLine(); }
};

struct LaterRequest {
    const char* name;
    const char* unit;
    std::vector<std::uint8_t> cdb;
    bool timedOut;
};

} // namespace

// Each case notes the legacy sense of logical-drive configuration (0x50) of logical drive 0 at
// a unit of its own, then asks about a later request.
TEST_F(TimedOutCommandsTest, ALaterRequestCountsAsTimedOutOnlyForTheSameCommandAtTheSameUnit)
{
    const std::vector<LaterRequest> cases = {
        {"the same request", "", legacyRead(0x50, 0), true},
        {"another logical drive", "", legacyRead(0x50, 5), true},
        {"another length", "", {0x26, 0, 0, 0, 0, 0, 0x50, 0x04, 0x00, 0}, true},
        {"another legacy opcode", "", legacyRead(0x51, 0), false},
        {"the same opcode as a write", "", {0x27, 0, 0, 0, 0, 0, 0x50, 0x02, 0x00, 0}, false},
        {"a SCSI command", "", {0x12, 0, 0, 0, 36, 0}, false},
        {"another unit", " elsewhere", legacyRead(0x50, 0), false},
    };
    int index = 0;
    for (const LaterRequest& c : cases) {
        const std::string unit = "unit " + std::to_string(index++);
        std::vector<std::uint8_t> first = legacyRead(0x50, 0);
        noteTimedOut(unit, requestFor(first));
        std::vector<std::uint8_t> later = c.cdb;
        EXPECT_EQ(timedOutBefore(unit + c.unit, requestFor(later)), c.timedOut) << c.name;
    }
}

TEST_F(TimedOutCommandsTest, NothingCountsAsTimedOutBeforeATimeOutOrWithoutACommandBlock)
{
    std::vector<std::uint8_t> inquiry = {0x12, 0, 0, 0, 36, 0};
    EXPECT_FALSE(timedOutBefore("quiet unit", requestFor(inquiry)));

    ReveVad::REVEVAD_SCSI_REQUEST empty{};
    noteTimedOut("unit without commands", empty);
    EXPECT_FALSE(timedOutBefore("unit without commands", empty));
    std::vector<std::uint8_t> zeroLength = {0x00};
    ReveVad::REVEVAD_SCSI_REQUEST none = requestFor(zeroLength);
    none.cdbLength = 0;
    EXPECT_FALSE(timedOutBefore("unit without commands", none));
}

// What one command line of the program learnt does not hold for the next: a unit that did not
// answer then may answer now.
TEST_F(TimedOutCommandsTest, TheNextCommandLineSendsTheCommandAgain)
{
    std::vector<std::uint8_t> cdb = legacyRead(0x50, 0);
    noteTimedOut("unit of one command", requestFor(cdb));
    EXPECT_TRUE(timedOutBefore("unit of one command", requestFor(cdb)));
    Platform::beginCommandLine();
    EXPECT_FALSE(timedOutBefore("unit of one command", requestFor(cdb)));
}

// A driver's send through the memory: sent until it times out, then answered "timed out" at
// once; a failure that is no time-out is not remembered.
TEST_F(TimedOutCommandsTest, ASendThatTimesOutIsNotMadeAgainForTheSameCommand)
{
    std::vector<std::uint8_t> cdb = {0x12, 0, 0, 0, 36, 0};
    const ReveVad::REVEVAD_SCSI_REQUEST request = requestFor(cdb);
    int sends = 0;
    std::uint32_t answer = ReveVad::Result::commandFailed;
    const auto send = [&] {
        ++sends;
        return answer;
    };
    EXPECT_EQ(sendUnlessTimedOut("sending unit", request, send), ReveVad::Result::commandFailed);
    answer = ReveVad::Result::timedOut;
    EXPECT_EQ(sendUnlessTimedOut("sending unit", request, send), ReveVad::Result::timedOut);
    answer = ReveVad::Result::success;
    EXPECT_EQ(sendUnlessTimedOut("sending unit", request, send), ReveVad::Result::timedOut);
    EXPECT_EQ(sends, 2);
    EXPECT_EQ(sendUnlessTimedOut("another sending unit", request, send), ReveVad::Result::success);
}

TEST_F(TimedOutCommandsTest, OnlyAFailedCallThatTimedOutCountsAsATimeOut)
{
    EXPECT_EQ(failedCallResult(ETIMEDOUT), ReveVad::Result::timedOut);
    for (int error : {0, EIO, EINVAL, ENXIO})
        EXPECT_EQ(failedCallResult(error), ReveVad::Result::commandFailed) << error;
}
