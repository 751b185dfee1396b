#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "support/ByteFields.h"
#include "transport/CommandRouter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <optional>
#include <set>
#include <vector>

namespace TestSupport {

using Bytes = std::vector<std::uint8_t>;

// What a scripted device answers to one request: the data it returns and its status.
struct RouterReply {
    Bytes data;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
    // The bytes the reply brought, as the library gives them back in the data length; none: the
    // length asked, as on the paths that count nothing.
    std::optional<std::uint32_t> brought = std::nullopt;
};

// A controller command as it reached the router.
struct TolkCall {
    IMHandle handle = 0;
    std::uint8_t opcode = 0;
    std::uint32_t address = 0;
    std::uint32_t unit = 0;
    std::uint32_t dataLength = 0;
    // The data buffer as the request carried it to the router.
    Bytes sent;
};

// A SCSI command to a controller (0x8002) or through it to a device behind it (0x8005).
struct ScsiCall {
    IMHandle handle = 0;
    std::uint32_t controlCode = 0;
    Bytes cdb;
    std::array<std::uint8_t, 8> target{};
    std::uint32_t dataLength = 0;
};

// An information-manager set request as it reached the router.
struct SetInfoCall {
    IMHandle handle = 0;
    std::uint32_t setCode = 0;
    std::uint32_t subCode = 0;
    std::uint32_t size = 0;
};

// A command router whose devices are scripts: each request is handed to the matching script,
// which answers with a reply or with nothing; a request left unanswered fails as a command
// the library could not carry. Every request is recorded. It serves the process while it lives.
class ScriptedCommandRouter : public CommandRouter {
public:
    using TolkScript = std::function<std::optional<RouterReply>(const TolkCall&)>;
    using ScsiScript = std::function<std::optional<RouterReply>(const ScsiCall&)>;

    ScriptedCommandRouter() { setCommandRouter(this); }
    ~ScriptedCommandRouter() override { setCommandRouter(nullptr); }
    ScriptedCommandRouter(const ScriptedCommandRouter&) = delete;
    ScriptedCommandRouter& operator=(const ScriptedCommandRouter&) = delete;

    std::uint32_t cacheModControlObject(IMHandle handle, std::uint32_t controlCode, std::uint32_t, std::uint32_t,
                                        void* input, std::uint32_t*, void*, std::uint32_t) override
    {
        if (controlCode == ReveVad::ControlCode::tolkRequest) {
            return answerTolk(handle, *static_cast<ReveVad::REVEVAD_TOLK_REQUEST*>(input));
        }
        if (controlCode == ReveVad::ControlCode::scsiRequest) {
            return answerScsi(handle, controlCode, nullptr, *static_cast<ReveVad::REVEVAD_SCSI_REQUEST*>(input));
        }
        if (controlCode == ReveVad::ControlCode::passthruRequest) {
            auto& passThrough = *static_cast<ReveVad::REVEVAD_PASSTHRU_REQUEST*>(input);
            return answerScsi(handle, controlCode, passThrough.targetAddress, passThrough.scsiRequest);
        }
        return ReveVad::Result::notSupported;
    }

    // Every handle takes message requests.
    std::uint32_t cacheModGetObjectInfo(IMHandle, std::uint32_t infoCode, std::uint32_t, void* buffer,
                                        std::uint32_t* size) override
    {
        if (infoCode != ReveVad::InfoCode::objectInfo || *size < sizeof(ReveVad::REVEVAD_OBJECT_INFO)) {
            return ReveVad::Result::notSupported;
        }
        auto* info = static_cast<ReveVad::REVEVAD_OBJECT_INFO*>(buffer);
        info->capabilities = ReveVad::capabilityMessageRequests;
        return ReveVad::Result::success;
    }

    // Set requests are recorded, and succeed unless their handle is among the failing ones.
    std::uint32_t cacheModSetObjectInfo(IMHandle handle, std::uint32_t setCode, std::uint32_t subCode, void*,
                                        std::uint32_t* size) override
    {
        setInfoCalls.push_back({handle, setCode, subCode, size != nullptr ? *size : 0});
        return failingSetInfo.count(handle) != 0 ? ReveVad::Result::commandFailed : ReveVad::Result::success;
    }

    std::size_t countTolk(std::uint8_t opcode) const
    {
        return static_cast<std::size_t>(std::count_if(tolkCalls.begin(), tolkCalls.end(),
                                                      [opcode](const TolkCall& call) { return call.opcode == opcode; }));
    }

    std::size_t countScsi(std::uint8_t operationCode) const
    {
        return static_cast<std::size_t>(std::count_if(scsiCalls.begin(), scsiCalls.end(), [operationCode](const ScsiCall& call) {
            return !call.cdb.empty() && call.cdb[0] == operationCode;
        }));
    }

    // The script of one controller command (or SCSI operation code) of one handle; it is asked
    // before the catch-all scripts below.
    void onTolk(IMHandle handle, std::uint8_t opcode, TolkScript script) { m_tolkScripts[{handle, opcode}] = std::move(script); }
    void onTolk(IMHandle handle, std::uint8_t opcode, const RouterReply& reply)
    {
        onTolk(handle, opcode, [reply](const TolkCall&) { return std::optional<RouterReply>(reply); });
    }
    void onScsi(IMHandle handle, std::uint8_t operationCode, ScsiScript script)
    {
        m_scsiScripts[{handle, operationCode}] = std::move(script);
    }
    void onScsi(IMHandle handle, std::uint8_t operationCode, const RouterReply& reply)
    {
        onScsi(handle, operationCode, [reply](const ScsiCall&) { return std::optional<RouterReply>(reply); });
    }

    TolkScript tolk;
    ScsiScript scsi;
    std::vector<TolkCall> tolkCalls;
    std::vector<ScsiCall> scsiCalls;
    std::vector<SetInfoCall> setInfoCalls;
    std::set<IMHandle> failingSetInfo;
    // Handles whose SCSI requests find no device any more, as a node that lost its device does.
    std::set<IMHandle> vanished;

private:
    template <class Scripts, class Call, class Fallback>
    static std::optional<RouterReply> ask(const Scripts& scripts, std::uint8_t code, const Call& call, const Fallback& fallback)
    {
        const auto found = scripts.find({call.handle, code});
        if (found != scripts.end()) {
            return found->second(call);
        }
        return fallback ? fallback(call) : std::nullopt;
    }

    static void copyData(const RouterReply& reply, void* buffer, std::uint32_t length)
    {
        if (buffer != nullptr && !reply.data.empty()) {
            std::memcpy(buffer, reply.data.data(), std::min<std::size_t>(length, reply.data.size()));
        }
    }

    // Fills the request record from the reply; no reply fails the request.
    template <class Record>
    static std::uint32_t answer(const std::optional<RouterReply>& reply, Record& record)
    {
        if (!reply) {
            return ReveVad::Result::commandFailed;
        }
        record.dataLength = std::min(record.dataLength, reply->brought.value_or(record.dataLength));
        copyData(*reply, record.dataBuffer, record.dataLength);
        record.scsiStatus = reply->scsiStatus;
        record.commandStatus = reply->commandStatus;
        return ReveVad::Result::success;
    }

    std::uint32_t answerTolk(IMHandle handle, ReveVad::REVEVAD_TOLK_REQUEST& record)
    {
        TolkCall call{handle, static_cast<std::uint8_t>(record.command & 0xFF), record.commandAddress,
                      record.unitSelector, record.dataLength, {}};
        if (record.dataBuffer != nullptr) {
            const auto* bytes = static_cast<const std::uint8_t*>(record.dataBuffer);
            call.sent.assign(bytes, bytes + record.dataLength);
        }
        tolkCalls.push_back(call);
        const std::optional<RouterReply> reply = ask(m_tolkScripts, call.opcode, call, tolk);
        return answer(reply, record);
    }

    std::uint32_t answerScsi(IMHandle handle, std::uint32_t controlCode, const std::uint8_t* target,
                             ReveVad::REVEVAD_SCSI_REQUEST& record)
    {
        ScsiCall call;
        call.handle = handle;
        call.controlCode = controlCode;
        call.cdb.assign(record.cdb, record.cdb + (record.cdbLength & 0xFF));
        if (target != nullptr) {
            std::memcpy(call.target.data(), target, call.target.size());
        }
        call.dataLength = record.dataLength;
        scsiCalls.push_back(call);
        if (vanished.count(handle) != 0) {
            return ReveVad::Result::objectVanished;
        }
        const std::optional<RouterReply> reply =
            ask(m_scsiScripts, call.cdb.empty() ? std::uint8_t{0} : call.cdb[0], call, scsi);
        return answer(reply, record);
    }

    std::map<std::pair<IMHandle, std::uint8_t>, TolkScript> m_tolkScripts;
    std::map<std::pair<IMHandle, std::uint8_t>, ScsiScript> m_scsiScripts;
};

// A reply buffer built field by field at byte offsets, little-endian unless said.
class ReplyBuilder {
public:
    explicit ReplyBuilder(std::size_t size) : m_bytes(size, 0) {}

    ReplyBuilder& byte(std::size_t offset, std::uint8_t value)
    {
        m_bytes.at(offset) = value;
        return *this;
    }
    ReplyBuilder& word(std::size_t offset, std::uint16_t value) { return little(offset, value, 2); }
    ReplyBuilder& dword(std::size_t offset, std::uint32_t value) { return little(offset, value, 4); }
    ReplyBuilder& qword(std::size_t offset, std::uint64_t value) { return little(offset, value, 8); }
    ReplyBuilder& bigDword(std::size_t offset, std::uint32_t value)
    {
        putBig(m_bytes, offset, value, 4);
        return *this;
    }
    // The characters of the text, without a terminating NUL.
    ReplyBuilder& text(std::size_t offset, const char* text)
    {
        std::memcpy(&m_bytes.at(offset), text, std::strlen(text));
        return *this;
    }
    ReplyBuilder& bytes(std::size_t offset, std::initializer_list<std::uint8_t> values)
    {
        std::copy(values.begin(), values.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return *this;
    }
    ReplyBuilder& bit(std::size_t offset, unsigned bitNumber)
    {
        m_bytes.at(offset + bitNumber / 8) |= static_cast<std::uint8_t>(1U << (bitNumber % 8));
        return *this;
    }
    RouterReply reply() const { return RouterReply{m_bytes, 0, 0}; }
    const Bytes& bytes() const { return m_bytes; }

private:
    ReplyBuilder& little(std::size_t offset, std::uint64_t value, std::size_t width)
    {
        putLittle(m_bytes, offset, value, width);
        return *this;
    }

    Bytes m_bytes;
};

}  // namespace TestSupport
