/*
 * Sends the enclosure command 0xC5 to a machine loaded from a temporary file, then checks the
 * replies and the text left on disk. SetUp writes and loads the same one-enclosure machine before
 * each test, send packs one command, and text rereads the file, so a change counts only once it is
 * saved. Opcode 0x0A carries data to the enclosure and 0x08 fetches data from it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simulator/devices/controllers/EnclosurePassThrough.h"
#include "simulator/machine/MachineStore.h"
#include "support/TempDirectory.h"

// The enclosure pass-through of an emulated storage system: the chassis record it reads and
// writes back to the machine file, the firmware data that report the auto-revision number,
// and the commands it refuses without changing the file.
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string MACHINE = R"({"controllers": [{
    "model": "Vantis MALVORTH 2000", "family": "sas", "driver": "fibre", "slot": 0, "serialNumber": "BOX1", "firmware": "GL21",
    "drives": [{"port": "1E", "box": 1, "bay": 1, "size": "900 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL EG0900"}],
    "enclosures": [{"port": "1E", "box": 1, "bays": 24, "model": "KELMORAN 7RZA", "serialNumber": "OLD0000001"}]}]})";

class EnclosurePassThroughTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // load reads it.
        std::ofstream(file) << MACHINE;
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    Simulator::CommandOutcome send(std::uint8_t enclosure, std::uint8_t opcode, std::uint8_t region, Bytes& data, bool toDevice)
    {
        // Byte 7 holds only the low eight bits of the length: 32 stays 32, but a 512-byte request
        // gives 0. The full size travels in the ScsiCommand.
        std::uint8_t cdb[16] = {0xC5, enclosure, 0, opcode, 0, 0, region, static_cast<std::uint8_t>(data.size())};
        const Simulator::ScsiCommand command{cdb, 16, data.data(), static_cast<std::uint32_t>(data.size()), toDevice};
        return *Simulator::answerEnclosurePassThrough(store, Simulator::ControllerPath{0, std::nullopt}, command);
    }
    std::string text() const
    {
        std::ostringstream out;
        out << std::ifstream(file).rdbuf();
        return out.str();
    }

    // Members are built in this order: the file path needs the folder and the store needs the
    // path.
    TestSupport::TempDirectory folder{"enclosure-pass-through"};
    std::string file = folder.file("machine.json");
    Simulator::MachineStore store{file};
};

TEST_F(EnclosurePassThroughTest, TheChassisRecordCarriesTheSerialNumberAndAWriteKeepsIt)
{
    Bytes record(32, 0xEE);
    EXPECT_EQ(send(0, 0x08, 0x93, record, false).transferred, 32u);
    EXPECT_EQ(std::string(record.begin() + 2, record.begin() + 26), "OLD0000001" + std::string(14, '\0'));

    // The new number has 11 characters, one more than the old, and still fits the 24 bytes from
    // offset 2; the zeros after it stay as they were read.
    std::copy_n("NEW00000012", 11, record.begin() + 2);
    EXPECT_EQ(send(0, 0x0A, 0x93, record, true).scsiStatus, 0);
    EXPECT_NE(text().find("\"serialNumber\": \"NEW00000012\""), std::string::npos);
    Bytes again(32, 0);
    send(0, 0x08, 0x93, again, false);
    EXPECT_EQ(again, record) << "the bytes around the number are the processor's own";
}

TEST_F(EnclosurePassThroughTest, TheFirmwareDataReportAutoRevisionTwoAfterTheFirstS)
{
    std::vector<std::uint8_t> memory;
    // A read carries no offset, so each one follows a write that names it in request byte 3. The
    // 64 rounds yield four bytes each, at reply bytes 3 to 6, which makes 256.
    for (unsigned offset = 0; offset < 256; offset += 4) {
        Bytes request(512, 0);
        request[0] = 0x90;
        request[1] = 0x02;
        request[2] = 0xAC;
        request[3] = static_cast<std::uint8_t>(offset);
        ASSERT_EQ(send(0, 0x0A, 0x90, request, true).scsiStatus, 0);
        Bytes reply(8, 0);
        send(0, 0x08, 0x90, reply, false);
        memory.insert(memory.end(), reply.begin() + 3, reply.begin() + 7);
    }
    const auto mark = std::find(memory.begin(), memory.end(), 's');
    ASSERT_LT(mark + 3, memory.end());
    EXPECT_EQ(mark[3], 2);
}

TEST_F(EnclosurePassThroughTest, RefusedCommandsLeaveTheFileByteForByte)
{
    const std::string before = text();
    Bytes record(32, 0);
    Bytes shortRecord(16, 0);
    Bytes badRequest(512, 0);
    EXPECT_NE(send(0x10, 0x08, 0x93, record, false).scsiStatus, 0) << "there is no second enclosure";
    EXPECT_NE(send(0, 0x0A, 0x93, shortRecord, true).scsiStatus, 0) << "the record has 32 bytes";
    EXPECT_NE(send(0, 0x0A, 0x91, record, true).scsiStatus, 0) << "an unknown region";
    EXPECT_NE(send(0, 0x0A, 0x90, badRequest, true).scsiStatus, 0) << "a request block without its header";
    EXPECT_EQ(text(), before);
}

} // namespace
