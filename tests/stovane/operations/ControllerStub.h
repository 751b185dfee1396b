#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Device.h"
#include "core/PrivateAttributeSource.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "transport/CommandRouter.h"

// Test support of the information reads: a router that plays the controllers behind their
// information-manager handles, and views of what a read published.
namespace ReadsTest {

using Bytes = std::vector<std::uint8_t>;

template <class Structure>
Bytes bytesOf(const Structure& structure)
{
    const auto* first = reinterpret_cast<const std::uint8_t*>(&structure);
    return Bytes(first, first + sizeof structure);
}

// What a controller or device answers to one command.
struct StubReply {
    Bytes data;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
    std::uint32_t lowLevelStatus = 0;
    Bytes sense;

    static StubReply checkCondition(std::uint8_t key, std::uint8_t asc)
    {
        StubReply reply;
        reply.scsiStatus = 2;
        reply.commandStatus = 0xFF;
        reply.sense.assign(18, 0);
        reply.sense[0] = 0x70;
        reply.sense[2] = key;
        reply.sense[12] = asc;
        return reply;
    }
    // A reply that stops after its first bytes: a data underrun, which the controller counts
    // as done.
    static StubReply underrun(std::size_t length)
    {
        StubReply reply;
        reply.data.assign(length, 0);
        reply.commandStatus = 2;
        return reply;
    }
    // A whole reply of the bytes.
    static StubReply of(Bytes bytes)
    {
        StubReply reply;
        reply.data = std::move(bytes);
        return reply;
    }
    static StubReply transportFailure(std::uint32_t status)
    {
        StubReply reply;
        reply.lowLevelStatus = status;
        return reply;
    }
};

// One legacy controller command as it reached the router.
struct TolkSent {
    IMHandle handle;
    std::uint8_t opcode;
    std::uint32_t address;
    std::uint32_t unit;
    std::uint32_t length;
    Bytes data;
};

// One SCSI command as it reached the router, with its data buffer as the host filled it.
struct ScsiSent {
    IMHandle handle;
    Bytes cdb;
    Bytes data;
};

// Answers legacy controller commands by handle, opcode and (optionally) unit field and
// address, and SCSI commands (also those passed through to a device behind the controller)
// through a handler; everything else answers good status with zero data. Later rules win
// over earlier ones. It serves the process while it lives.
class ControllerStub : public CommandRouter {
public:
    static constexpr std::uint32_t ANY = 0xFFFFFFFF;

    ControllerStub() { setCommandRouter(this); }
    ~ControllerStub() override { setCommandRouter(nullptr); }
    ControllerStub(const ControllerStub&) = delete;
    ControllerStub& operator=(const ControllerStub&) = delete;

    void answer(IMHandle handle, std::uint8_t opcode, StubReply reply, std::uint32_t unit = ANY, std::uint32_t address = ANY)
    {
        m_rules.push_back({handle, opcode, unit, address, std::move(reply)});
    }
    void answer(IMHandle handle, std::uint8_t opcode, const Bytes& data, std::uint32_t unit = ANY, std::uint32_t address = ANY)
    {
        answer(handle, opcode, StubReply::of(data), unit, address);
    }
    void fail(IMHandle handle, std::uint8_t opcode, std::uint32_t unit = ANY)
    {
        answer(handle, opcode, StubReply::checkCondition(5, 0x20), unit);
    }

    std::vector<TolkSent> sentWith(std::uint8_t opcode) const
    {
        std::vector<TolkSent> found;
        std::copy_if(tolk.begin(), tolk.end(), std::back_inserter(found), [&](const TolkSent& s) { return s.opcode == opcode; });
        return found;
    }
    // The opcodes sent, each with the unit it addressed: "51/2".
    std::vector<std::string> opcodesWithUnits() const
    {
        std::vector<std::string> out;
        for (const TolkSent& command : tolk) {
            char line[16];
            std::snprintf(line, sizeof line, "%02X/%u", command.opcode, command.unit & 0xFFFF);
            out.emplace_back(line);
        }
        return out;
    }
    std::vector<std::uint8_t> opcodes() const
    {
        std::vector<std::uint8_t> sent;
        for (const TolkSent& s : tolk)
            sent.push_back(s.opcode);
        return sent;
    }

    std::uint32_t cacheModControlObject(IMHandle handle, std::uint32_t controlCode, std::uint32_t, std::uint32_t, void* input,
                                        std::uint32_t*, void*, std::uint32_t) override
    {
        if (controlCode == ReveVad::ControlCode::tolkRequest)
            return answerTolk(handle, *static_cast<ReveVad::REVEVAD_TOLK_REQUEST*>(input));
        if (controlCode == ReveVad::ControlCode::scsiRequest)
            return answerScsi(handle, *static_cast<ReveVad::REVEVAD_SCSI_REQUEST*>(input));
        if (controlCode == ReveVad::ControlCode::passthruRequest)
            return answerScsi(handle, static_cast<ReveVad::REVEVAD_PASSTHRU_REQUEST*>(input)->scsiRequest);
        return NOT_SUPPORTED;
    }
    std::uint32_t cacheModGetObjectInfo(IMHandle, std::uint32_t, std::uint32_t, void*, std::uint32_t*) override
    {
        return NOT_SUPPORTED;
    }
    std::uint32_t cacheModSetObjectInfo(IMHandle, std::uint32_t, std::uint32_t, void*, std::uint32_t*) override
    {
        return NOT_SUPPORTED;
    }

    // Answers a SCSI command: fills the data area and returns the reply, or nothing for the
    // default (good status, no data).
    std::function<std::optional<StubReply>(IMHandle, const Bytes& cdb)> scsi;
    std::vector<TolkSent> tolk;
    std::vector<ScsiSent> scsiSent;

private:
    static constexpr std::uint32_t NOT_SUPPORTED = 0x80000004;

    struct Rule {
        IMHandle handle;
        std::uint8_t opcode;
        std::uint32_t unit;
        std::uint32_t address;
        StubReply reply;
    };

    const StubReply* find(IMHandle handle, std::uint8_t opcode, std::uint32_t unit, std::uint32_t address) const
    {
        for (auto rule = m_rules.rbegin(); rule != m_rules.rend(); ++rule) {
            if (rule->handle == handle && rule->opcode == opcode && (rule->unit == ANY || rule->unit == unit) &&
                (rule->address == ANY || rule->address == address))
                return &rule->reply;
        }
        return nullptr;
    }

    template <class Record>
    static std::uint32_t deliver(const StubReply& reply, Record& record, void* data, std::uint32_t length)
    {
        if (reply.lowLevelStatus != 0)
            return reply.lowLevelStatus;
        if (data != nullptr && !reply.data.empty())
            std::memcpy(data, reply.data.data(), std::min<std::size_t>(reply.data.size(), length));
        record.scsiStatus = reply.scsiStatus;
        record.commandStatus = reply.commandStatus;
        const std::uint32_t sense = std::min<std::uint32_t>(static_cast<std::uint32_t>(reply.sense.size()), record.senseLength);
        if (sense != 0)
            std::memcpy(record.senseBuffer, reply.sense.data(), sense);
        return 0;
    }

    std::uint32_t answerTolk(IMHandle handle, ReveVad::REVEVAD_TOLK_REQUEST& record)
    {
        const auto opcode = static_cast<std::uint8_t>(record.command);
        const auto* buffer = static_cast<const std::uint8_t*>(record.dataBuffer);
        tolk.push_back({handle, opcode, record.commandAddress, record.unitSelector, record.dataLength,
                        buffer != nullptr ? Bytes(buffer, buffer + record.dataLength) : Bytes()});
        const StubReply* reply = find(handle, opcode, record.unitSelector, record.commandAddress);
        static const StubReply good;
        return deliver(reply != nullptr ? *reply : good, record, record.dataBuffer, record.dataLength);
    }

    std::uint32_t answerScsi(IMHandle handle, ReveVad::REVEVAD_SCSI_REQUEST& record)
    {
        const Bytes cdb(record.cdb, record.cdb + record.cdbLength);
        const auto* buffer = static_cast<const std::uint8_t*>(record.dataBuffer);
        scsiSent.push_back({handle, cdb, buffer != nullptr ? Bytes(buffer, buffer + record.dataLength) : Bytes()});
        const StubReply reply = (scsi ? scsi(handle, cdb) : std::nullopt).value_or(StubReply());
        const std::uint32_t result = deliver(reply, record, record.dataBuffer, record.dataLength);
        record.senseLength = std::min<std::uint32_t>(static_cast<std::uint32_t>(reply.sense.size()), record.senseLength);
        return result;
    }

    std::vector<Rule> m_rules;
};

// The public attributes of a device as name to text.
inline std::map<std::string, std::string> attributesOf(const Core::AttributeSource& device)
{
    std::map<std::string, std::string> texts;
    for (auto position = device.BeginAttribute(); position != device.EndAttribute(); ++position)
        texts[position->first.c_str()] = position->second.toString().c_str();
    return texts;
}

// The text of a private attribute; nothing when it is absent.
inline std::optional<std::string> privateText(const Core::PrivateAttributeSource& device, const char* name)
{
    if (!device.HasPrivateAttribute(name))
        return std::nullopt;
    return std::string(device.GetPrivateValue(name).toString().c_str());
}

// The text of a public attribute; nothing when it is absent.
inline std::optional<std::string> textOf(const Core::AttributeSource& device, const char* name)
{
    if (!device.HasAttribute(name))
        return std::nullopt;
    return std::string(device.GetValueFor(name).c_str());
}

} // namespace ReadsTest
