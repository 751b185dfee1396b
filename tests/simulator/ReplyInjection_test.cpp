/*
 * Puts a reply injector in front of the emulator and checks which of the two answers a command.
 * OneReply registers itself when built and puts the former injector back when destroyed, so it
 * acts only on commands sent during its lifetime. A read is offered to replyFor first: a returned
 * reply replaces the emulator's answer, and nullopt leaves the command to the emulator.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "simulator/ControllerCommands.h"
#include "simulator/faults/ReplyInjection.h"
#include "support/SimulatedMachine.h"

namespace {

constexpr std::uint8_t IDENTIFY_CONTROLLER = 0x11;
constexpr std::uint8_t INQUIRY = 0x12;

// Answers the one command it is given with the reply, lets every other pass, and notes each
// command it was asked about ("legacy 0x11", "scsi 0x12").
class OneReply : public Simulator::ReplyInjector {
public:
    // Members are set up in the order of their declaration and m_previous is the last, so the list
    // and the reply are ready before the injector is registered and can be called.
    OneReply(bool scsi, std::uint8_t opcode, Simulator::InjectedReply reply)
        : m_scsi(scsi), m_opcode(opcode), m_reply(std::move(reply)), m_previous(Simulator::setReplyInjector(this))
    {
    }
    // Injectors that overlap must end in the reverse order of their creation, or a destroyed one
    // could be put back.
    ~OneReply() override { Simulator::setReplyInjector(m_previous); }

    std::optional<Simulator::InjectedReply> replyFor(unsigned, const Simulator::ControllerRequest&,
                                                     const Simulator::CommandIdentity& command) override
    {
        const bool scsi = command.scsiCommand.has_value();
        // The identity must hold one of the two opcodes: without a SCSI one, the controller
        // command is taken as present.
        const unsigned opcode = scsi ? *command.scsiCommand : *command.controllerCommand;
        // Noted before the match below, so commands it lets pass are listed too. The opcode is in
        // decimal: 0x11 gives "legacy 17".
        asked.push_back(std::string(scsi ? "scsi " : "legacy ") + std::to_string(opcode));
        if (scsi != m_scsi || opcode != m_opcode)
            return std::nullopt;
        return m_reply;
    }

    std::vector<std::string> asked;

private:
    bool m_scsi;
    std::uint8_t m_opcode;
    Simulator::InjectedReply m_reply;
    Simulator::ReplyInjector* m_previous;
};

Simulator::InjectedReply reply(const std::string& data, std::uint16_t commandStatus = 0, std::uint8_t scsiStatus = 0,
                               const std::string& sense = "")
{
    return Simulator::InjectedReply{data, commandStatus, scsiStatus, sense};
}

struct ReadCase {
    const char* what;
    Simulator::InjectedReply injected;
    std::uint32_t areaSize;
    // The smaller of the reply's size and the area's: 600 bytes for an area of 512 give 512.
    std::uint32_t expectedLength;
};

// The data area holds exactly the injected bytes that fit, zeros after them, whatever the
// emulator would have answered; the statuses are the injected ones.
TEST(ReplyInjectionTest, AnsweredReadsCarryTheGivenBytesAndStatuses)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    const ReadCase cases[] = {
        {"a short reply", reply("ABC"), 512, 3},
        {"an empty reply", reply(""), 512, 0},
        {"a reply longer than the area", reply(std::string(600, 'x')), 512, 512},
        {"a failing status", reply("Q", 4), 64, 1},
    };
    for (const ReadCase& item : cases) {
        OneReply injector(false, IDENTIFY_CONTROLLER, item.injected);
        // The area comes filled, as a caller's reused buffer may.
        const TestSupport::Passthrough sent = TestSupport::sendPassthrough(
            TestSupport::legacyCdb(IDENTIFY_CONTROLLER, false, 0, 0, static_cast<std::uint16_t>(item.areaSize)),
            std::vector<std::uint8_t>(item.areaSize, 0xEE), false);
        ASSERT_EQ(sent.result, 0) << item.what;
        EXPECT_EQ(sent.record.dataLength, item.expectedLength) << item.what;
        EXPECT_EQ(sent.commandStatus(), item.injected.commandStatus) << item.what;
        const std::string data(sent.data.begin(), sent.data.end());
        EXPECT_EQ(data.substr(0, item.expectedLength), item.injected.data.substr(0, item.expectedLength)) << item.what;
        // When the reply fills the area, the search starts at the end of the text and finds
        // nothing, so that case passes as well.
        EXPECT_EQ(data.find_first_not_of('\0', item.expectedLength), std::string::npos) << item.what;
    }
}

TEST(ReplyInjectionTest, ACheckConditionCarriesItsSense)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    // The length is given because the text holds zero bytes, and without it the string would end
    // at the first of them.
    const std::string sense("\x70\x00\x05\x00\x00\x00\x00\x0A\x00\x00\x00\x00\x24\x00", 14);
    OneReply injector(true, INQUIRY, reply("", 1, 2, sense));
    const TestSupport::Passthrough sent = TestSupport::sendPassthrough({INQUIRY, 0, 0, 0, 36, 0}, std::vector<std::uint8_t>(36), false);
    ASSERT_EQ(sent.result, 0);
    EXPECT_EQ(sent.scsiStatus(), 2);
    EXPECT_EQ(sent.record.error.senseLength, sense.size());
    // Byte 12 of fixed-format sense data is the additional sense code; 0x24 means an invalid field
    // in the command.
    EXPECT_EQ(sent.record.error.senseData[12], 0x24);
}

TEST(ReplyInjectionTest, CommandsLeftUnansweredGetTheEmulatorsReply)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    OneReply injector(true, INQUIRY, reply("ignored"));
    const TestSupport::Passthrough sent = TestSupport::legacyRead(IDENTIFY_CONTROLLER, 0, 512);
    EXPECT_EQ(injector.asked, std::vector<std::string>{"legacy 17"});
    EXPECT_EQ(sent.commandStatus(), 0);
    EXPECT_EQ(sent.record.dataLength, 512);
    EXPECT_EQ(sent.data[0], 2); // the small machine's two logical drives
}

// A command that carries data to the controller is never offered: the emulator runs it.
TEST(ReplyInjectionTest, WritesAreNeverAnswered)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    // The opcode matches the command sent below, so only the direction of the data keeps the
    // injector from answering.
    OneReply injector(false, IDENTIFY_CONTROLLER, reply("ABC"));
    const TestSupport::Passthrough sent = TestSupport::legacyWrite(IDENTIFY_CONTROLLER, 0, std::vector<std::uint8_t>(16));
    EXPECT_TRUE(injector.asked.empty());
    EXPECT_EQ(sent.commandStatus(), 4); // identify controller is no write
}

} // namespace
