// What the emulated controller makes of the requests the passthrough device builds: the scan
// is a message the controller answers, its code sent as a command is not one; a legacy command
// carries its marker and is answered.
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/VTDRIVERS/VorkDevice.h"
#include "standins/ObservedMachine.h"

using namespace ReveVad;

namespace {

// The SCSI status CHECK CONDITION, by which a target reports that a command failed and that sense
// data describes why.
constexpr std::uint8_t checkCondition = 2;

// Keeps the call's own outcome apart from the statuses left in the request, since a call can
// return success while scsiStatus is 2.
struct SentRequest {
    std::uint32_t result;
    std::uint8_t scsiStatus;
    std::uint16_t commandStatus;
};

// The cdb is taken by value because the request needs a writable pointer to it. The data and sense
// buffers end with this call, so only the three numbers are handed back.
SentRequest send(VorkDevice& device, std::uint32_t flags, std::vector<std::uint8_t> cdb, std::uint32_t length)
{
    std::vector<std::uint8_t> data(length);
    std::uint8_t sense[32] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb.data();
    request.cdbLength = static_cast<std::uint32_t>(cdb.size());
    request.dataBuffer = data.data();
    request.dataLength = length;
    request.senseBuffer = sense;
    request.senseLength = sizeof sense;
    const std::uint32_t result = device.funcControlObjInfo(flags, &request, nullptr);
    return {result, request.scsiStatus, request.commandStatus};
}

TEST(PassthroughToDeviceTest, TheControllerAnswersTheRequestsAsTheDeviceBuildsThem)
{
    TrsimgrTest::ObservedMachine machine{TestSupport::smallMachine()};
    VorkDevice controller{0, HOST_CTRL_LUN_ADDR, false, false, false};
    const std::vector<std::uint8_t> scan = {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const SentRequest message = send(controller, Direction::messageFlag | Direction::noData, scan, 0);
    EXPECT_EQ(message.result, Result::success);
    EXPECT_EQ(message.scsiStatus, 0);
    EXPECT_EQ(message.commandStatus, 0);
    // Same bytes and length as before, with only messageFlag dropped, so a different answer can
    // come only from the flag.
    const SentRequest command = send(controller, Direction::noData, scan, 0);
    EXPECT_EQ(command.result, Result::success);
    EXPECT_EQ(command.scsiStatus, checkCondition);
    std::vector<std::uint8_t> identify(512);
    REVEVAD_TOLK_REQUEST legacy{};
    legacy.command = 0x11;
    legacy.dataBuffer = identify.data();
    legacy.dataLength = static_cast<std::uint32_t>(identify.size());
    // The statuses checked next are read from the same legacy object that is passed here.
    EXPECT_EQ(Hardware::Commands::sendWrapped(controller, Direction::fromDevice, legacy), Result::success);
    EXPECT_EQ(legacy.scsiStatus, 0);
    EXPECT_EQ(legacy.commandStatus, 0);
    // The buffer starts zeroed, so a nonzero OR of its first three bytes shows that reply data
    // arrived.
    EXPECT_NE(identify[0] | identify[1] | identify[2], 0);
}

} // namespace
