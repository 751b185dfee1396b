// How the controllers carry legacy commands inside 10-byte SCSI commands, grow the identify
// controller reply, and wrap SCSI commands for the positions behind a Fibre Channel
// controller in the 0xC5 vendor CDB.
#include <gtest/gtest.h>

#include "HARDWARE/ScriptedDriver.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/DefaultFibreRemoteController.h"
#include "libtrsimgr/HARDWARE/DefaultHostController.h"
#include "libtrsimgr/HARDWARE/ScsiDeviceToTolkDeviceAdapter.h"

using namespace HardwareTest;
using namespace ReveVad;

namespace {

using HostChain = ScriptedChain<Hardware::DefaultHostController, ObjectType::hostController>;

// A carrier that records the one SCSI request it gets and answers with fixed status fields.
struct RecordingCarrier : ScsiDevice {
    std::uint32_t funcControlObjInfo(std::uint32_t code, REVEVAD_SCSI_REQUEST* in, REVEVAD_SCSI_REQUEST*) override
    {
        direction = code;
        cdb.assign(in->cdb, in->cdb + in->cdbLength);
        request = *in;
        in->scsiStatus = 2;
        in->commandStatus = 9;
        return result;
    }

    std::uint32_t result = Result::commandFailed;
    std::uint32_t direction = 0;
    Bytes cdb;
    REVEVAD_SCSI_REQUEST request{};
};

REVEVAD_TOLK_REQUEST legacyRequest(std::uint32_t command, std::uint32_t address, std::uint32_t unit,
                                   std::uint32_t dataLength, std::uint32_t transferLength)
{
    REVEVAD_TOLK_REQUEST request{};
    request.command = command;
    request.commandAddress = address;
    request.unitSelector = unit;
    request.dataLength = dataLength;
    request.transferLength = transferLength;
    request.timeoutSeconds = 30;
    return request;
}

} // namespace

TEST(CommandWrapping, LegacyCommandsTravelInTenByteCdbs)
{
    struct Case {
        std::uint32_t operation;
        std::uint32_t command, address, unit, dataLength, transferLength;
        Bytes cdb;
    };
    const Case cases[] = {
        {1, 0x11, 0, 0, 512, 0, {0x26, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0}},
        {2, 0x51, 0, 3, 0x1000, 0x200, {0x27, 3, 0, 0, 0, 0, 0x51, 0x02, 0x00, 0}},
        {3, 0x54, 0, 0, 0, 0, {0x27, 0, 0, 0, 0, 0, 0x54, 0, 0, 0}},
        {0, 0x11, 0, 0, 512, 0, {0x00, 0, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0}},
        {1, 0x15, 0x93000000, 0x0102, 1792, 0, {0x26, 0x02, 0x93, 0, 0, 0, 0x15, 0x07, 0x00, 0x01}},
        {1, 0x1234, 0x01020304, 0, 0x10000, 0, {0x26, 0, 1, 2, 3, 4, 0x34, 0x00, 0x00, 0}},
    };
    for (const Case& c : cases) {
        RecordingCarrier carrier;
        ScsiDeviceToTolkDeviceAdapter adapter(&carrier);
        std::uint8_t sense[8];
        REVEVAD_TOLK_REQUEST request = legacyRequest(c.command, c.address, c.unit, c.dataLength, c.transferLength);
        request.senseBuffer = sense;
        request.senseLength = sizeof sense;
        EXPECT_EQ(adapter.funcControlObjInfo(c.operation, &request, nullptr), Result::commandFailed);
        EXPECT_EQ(carrier.cdb, c.cdb) << std::hex << c.command;
        EXPECT_EQ(carrier.direction, c.operation);
        EXPECT_EQ(+carrier.request.cdbTail, 0x80u);
        EXPECT_EQ(+carrier.request.timeoutSeconds, 30u);
        EXPECT_EQ(+carrier.request.senseBuffer, sense);
        EXPECT_EQ(+carrier.request.senseLength, sizeof sense);
        EXPECT_EQ(+carrier.request.dataLength, c.dataLength);
        // The status fields come back even though the sending failed.
        EXPECT_EQ(+request.scsiStatus, 2);
        EXPECT_EQ(+request.commandStatus, 9);
    }
}

TEST(CommandWrapping, AnAdapterWithoutCarrierSendsNothing)
{
    ScsiDeviceToTolkDeviceAdapter adapter(nullptr);
    REVEVAD_TOLK_REQUEST request = legacyRequest(0x11, 0, 0, 512, 0);
    request.scsiStatus = 7;
    EXPECT_EQ(adapter.funcControlObjInfo(1, &request, nullptr), Result::notSupported);
    EXPECT_EQ(+request.scsiStatus, 7);
}

TEST(CommandWrapping, IdentifyControllerGrowsOnceAndRefusesHugeReplies)
{
    struct Case {
        std::uint32_t reported;
        std::vector<std::uint32_t> lengthsSent;
        bool good;
    };
    const Case cases[] = {
        {0, {512}, true},
        {512, {512}, true},
        {600, {512, 600}, true},
        {1024, {512, 1024}, true},
        {0xFFFF, {512, 0xFFFF}, true},
        // More than the command can carry: a failure, and nothing of that size is asked.
        {0x10000, {512}, false},
        {0xFFFFFFFF, {512}, false},
    };
    for (const Case& c : cases) {
        HostChain chain([&](const Sent& sent) {
            Bytes data = reply(sent.dataLength);
            putLe32(data, 196, c.reported);
            return good(data);
        }, noProperty);
        const Hardware::Commands::LegacyReply identify = Hardware::Commands::identifyController(*chain.head);
        std::vector<std::uint32_t> lengths;
        for (const Sent& sent : chain.driverNode->sent)
            lengths.push_back(sent.dataLength);
        EXPECT_EQ(lengths, c.lengthsSent) << c.reported;
        EXPECT_EQ(identify.good, c.good) << c.reported;
    }
}

TEST(CommandWrapping, TheSecondIdentifyStatusCountsAndItsReplyIsRead)
{
    int sends = 0;
    HostChain chain([&](const Sent& sent) {
        Bytes data = reply(sent.dataLength, {{0, static_cast<std::uint8_t>(++sends)}});
        putLe32(data, 196, 1024);
        Answer answer = good(data);
        // The first send fails, but its reply still asks for more room.
        answer.commandStatus = sends == 1 ? 4 : 0;
        return answer;
    }, noProperty);
    const Hardware::Commands::LegacyReply identify = Hardware::Commands::identifyController(*chain.head);
    EXPECT_TRUE(identify.good);
    EXPECT_EQ(identify.data.size(), 1024u);
    EXPECT_EQ(+identify.data[0], 2);
}

TEST(CommandWrapping, TheC5WrapperCarriesUpToTwelveCdbBytes)
{
    struct Case {
        std::uint8_t first, second;
        Bytes wrapped;
        Bytes sent;
    };
    const Case cases[] = {
        {0, 1, {0x12, 0, 0, 0, 0x24, 0}, {0xC5, 0x90, 0, 0x12, 0, 0, 0, 0x24, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3, 0, {0x12, 0, 0, 0, 0x24, 0}, {0xC5, 0xE0, 0, 0x12, 0, 0, 0, 0x24, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0xC5, 0x80, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}},
        {2, 1, {0x28}, {0xC5, 0xD0, 0, 0x28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RecordingCarrier carrier;
        carrier.result = Result::success;
        C5ScsiInterfaceAdaptor adaptor(C5ScsiInterfaceAdaptor::addressOf(c.first, c.second), &carrier);
        Bytes cdb = c.wrapped;
        std::uint8_t data[36];
        std::uint8_t sense[17];
        REVEVAD_SCSI_REQUEST request{};
        request.cdb = cdb.data();
        request.cdbLength = static_cast<std::uint32_t>(cdb.size());
        request.dataBuffer = data;
        request.dataLength = sizeof data;
        request.senseBuffer = sense;
        request.senseLength = sizeof sense;
        request.timeoutSeconds = 12;
        request.cdbTail = 0x80;
        EXPECT_EQ(adaptor.funcControlObjInfo(2, &request, nullptr), Result::success);
        EXPECT_EQ(carrier.cdb, c.sent);
        EXPECT_EQ(carrier.direction, 2u);
        EXPECT_EQ(+carrier.request.dataBuffer, data);
        EXPECT_EQ(+carrier.request.senseBuffer, sense);
        EXPECT_EQ(+carrier.request.timeoutSeconds, 12u);
        EXPECT_EQ(+carrier.request.cdbTail, 0u);
        EXPECT_EQ(+request.scsiStatus, 2);
        EXPECT_EQ(+request.commandStatus, 9);
    }
}

TEST(CommandWrapping, TheC5WrapperRefusesLongCdbsAndHasNoAddress)
{
    RecordingCarrier carrier;
    C5ScsiInterfaceAdaptor adaptor(0x80, &carrier);
    Bytes cdb(16, 0x88);
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb.data();
    request.cdbLength = 16;
    request.scsiStatus = 5;
    EXPECT_EQ(adaptor.funcControlObjInfo(1, &request, nullptr), Result::invalidRequest);
    EXPECT_TRUE(carrier.cdb.empty());
    EXPECT_EQ(+request.scsiStatus, 5);
    REVEVAD_SCSI_ADDRESSING_INFO address{7, 7, 7};
    EXPECT_EQ(adaptor.funcGetObjInfo(0, &address, nullptr), Result::noScsiAddress);
    EXPECT_EQ(+address.bus, 7);
}
