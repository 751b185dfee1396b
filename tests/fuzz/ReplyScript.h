#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "simulator/faults/ReplyInjection.h"

namespace Fuzz {

// The fuzzer's bytes as the replies of the emulated array controllers. The input is a list of
// records, each
//   byte 0       bit 0: 0 a legacy controller command, 1 a SCSI command
//   byte 1       its opcode (the legacy command byte, or the SCSI operation code)
//   byte 2       which time it is sent that the record answers: 0 every time, n the n-th time
//   byte 3       bits 0-2: the command status; bit 3: CHECK CONDITION with the sense bytes of
//                the data's first 18 bytes
//   bytes 4-5    the length of the data, little-endian
//   the data     the reply's bytes
// A command that no record answers gets the emulator's own reply, so the discoveries reach
// the commands after it.
class ReplyScript : public Simulator::ReplyInjector {
public:
    struct Record {
        bool scsi = false;
        std::uint8_t opcode = 0;
        std::uint8_t occurrence = 0;
        std::uint8_t status = 0;
        std::string data;
    };

    ReplyScript() { Simulator::setReplyInjector(this); }
    ~ReplyScript() override { Simulator::setReplyInjector(nullptr); }
    ReplyScript(const ReplyScript&) = delete;
    ReplyScript& operator=(const ReplyScript&) = delete;

    // Replaces the records with those of the input and starts counting afresh.
    void load(const std::uint8_t* data, std::size_t size)
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_records.clear();
        m_sent.clear();
        FuzzInput input(data, size);
        while (!input.empty()) {
            Record record;
            record.scsi = input.takeFlag();
            record.opcode = input.take<std::uint8_t>();
            record.occurrence = input.take<std::uint8_t>();
            record.status = input.take<std::uint8_t>();
            record.data = input.takeBytes(input.take<std::uint16_t>());
            m_records.push_back(std::move(record));
        }
    }

    // The bytes of one record, as load reads them.
    static std::string encode(const Record& record)
    {
        std::string bytes{static_cast<char>(record.scsi ? 1 : 0), static_cast<char>(record.opcode),
                          static_cast<char>(record.occurrence), static_cast<char>(record.status),
                          static_cast<char>(record.data.size() & 0xFF), static_cast<char>(record.data.size() >> 8)};
        return bytes + record.data;
    }

    std::optional<Simulator::InjectedReply> replyFor(unsigned, const Simulator::ControllerRequest&,
                                                     const Simulator::CommandIdentity& command) override
    {
        const bool scsi = command.scsiCommand.has_value();
        const std::uint8_t opcode = static_cast<std::uint8_t>(scsi ? *command.scsiCommand : *command.controllerCommand);
        const std::lock_guard<std::mutex> hold(m_mutex);
        const unsigned sent = ++m_sent[{scsi, opcode}];
        for (const Record& record : m_records) {
            if (record.scsi == scsi && record.opcode == opcode && (record.occurrence == 0 || record.occurrence == sent))
                return replyOf(record);
        }
        return std::nullopt;
    }

private:
    static constexpr std::uint8_t COMMAND_STATUS_BITS = 0x07;
    static constexpr std::uint8_t CHECK_CONDITION_BIT = 0x08;
    static constexpr std::size_t SENSE_LENGTH = 18;

    static Simulator::InjectedReply replyOf(const Record& record)
    {
        Simulator::InjectedReply reply;
        reply.data = record.data;
        reply.commandStatus = record.status & COMMAND_STATUS_BITS;
        if ((record.status & CHECK_CONDITION_BIT) != 0) {
            reply.scsiStatus = Simulator::ScsiStatusCode::CHECK_CONDITION_STATUS;
            reply.sense = record.data.substr(0, SENSE_LENGTH);
        }
        return reply;
    }

    std::mutex m_mutex;
    std::vector<Record> m_records;
    std::map<std::pair<bool, std::uint8_t>, unsigned> m_sent;
};

} // namespace Fuzz
