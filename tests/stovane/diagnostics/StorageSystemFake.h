#pragma once

#include "commands/AccessCode.h"
#include "stovane/commands/ScriptedDevices.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace TestSupport {

// An external storage system that answers its management commands (ACCESS CONTROL IN) by the
// access code in bytes 2 to 9 of the command block: a command that carries an accepted code
// gets the reply of its service action, cut to its allocation; any other gets the refusal of
// its code, or the default refusal. Every command block is recorded.
class StorageSystemFake : public SCSIDevice {
public:
    static constexpr std::uint8_t ACCESS_CONTROL_IN = 0x86;

    // The eight bytes a code is sent as, as text (zero bytes included).
    static std::string sent(const std::string& code)
    {
        std::string bytes(AccessCode::LENGTH, '\0');
        bytes.replace(0, std::min(code.size(), bytes.size()), code.substr(0, bytes.size()));
        return bytes;
    }

    bool sendRequest(ScsiRequest& request) override
    {
        const std::vector<std::uint8_t> cdb(request.cdb, request.cdb + request.cdbLength);
        cdbs.push_back(cdb);
        const std::string code(cdb.begin() + 2, cdb.begin() + 10);
        const std::uint8_t serviceAction = cdb[1] & 0x1F;
        if (cdb[0] != ACCESS_CONTROL_IN || accepted.count(code) == 0 || replies.count(serviceAction) == 0) {
            const auto refusal = refusals.find(code);
            return answerRequest(refusal != refusals.end() ? refusal->second : defaultRefusal, request, true);
        }
        return answerRequest(replies.at(serviceAction), request, true);
    }
    std::uint32_t getMaxTransferLength() override { return maxTransferLength; }
    bool rescan() override { return true; }

    // The codes the commands carried, in order of sending.
    std::vector<std::string> sentCodes() const
    {
        std::vector<std::string> codes;
        for (const auto& cdb : cdbs)
            codes.emplace_back(cdb.begin() + 2, cdb.begin() + 10);
        return codes;
    }

    std::set<std::string> accepted;
    std::map<std::uint8_t, ScriptedReply> replies;
    std::map<std::string, ScriptedReply> refusals;
    ScriptedReply defaultRefusal = ScriptedReply::checkCondition(0x05, 0x20);
    std::uint32_t maxTransferLength = 0;
    std::vector<std::vector<std::uint8_t>> cdbs;
};

// Sets the two code settings for the life of the object and restores them after.
class CodeSettings {
public:
    CodeSettings(const char* management, const char* probe)
    {
        set(AccessCode::MANAGEMENT_CODE_VARIABLE, management);
        set(AccessCode::PROBE_CODE_VARIABLE, probe);
    }
    ~CodeSettings()
    {
        unsetenv(AccessCode::MANAGEMENT_CODE_VARIABLE);
        unsetenv(AccessCode::PROBE_CODE_VARIABLE);
    }
    CodeSettings(const CodeSettings&) = delete;
    CodeSettings& operator=(const CodeSettings&) = delete;

private:
    static void set(const char* variable, const char* value)
    {
        if (value != nullptr)
            setenv(variable, value, 1);
        else
            unsetenv(variable);
    }
};

// A report reply: the data length (bytes after byte 3), the generation, then the bytes.
inline std::vector<std::uint8_t> reportReply(std::uint32_t dataLength, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> reply = {static_cast<std::uint8_t>(dataLength >> 24), static_cast<std::uint8_t>(dataLength >> 16),
                                       static_cast<std::uint8_t>(dataLength >> 8), static_cast<std::uint8_t>(dataLength),
                                       0, 0, 0, 7};
    reply.insert(reply.end(), body.begin(), body.end());
    return reply;
}

inline std::vector<std::uint8_t> reportReply(const std::vector<std::uint8_t>& body)
{
    return reportReply(static_cast<std::uint32_t>(body.size() + 4), body);
}

} // namespace TestSupport
