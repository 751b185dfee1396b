#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/SystemEVLibrary.h"

// A stand-in for the bound information-manager library that keeps the system
// environment variables in memory. It installs itself for its lifetime.
class FakeSystemEVLibrary : public Common::SystemEVLibrary {
public:
    using Bytes = std::vector<std::uint8_t>;
    struct Write {
        std::string name;
        Bytes bytes;
    };

    FakeSystemEVLibrary() : m_previous(Common::setSystemEVLibrary(this)) {}
    ~FakeSystemEVLibrary() override { Common::setSystemEVLibrary(m_previous); }
    FakeSystemEVLibrary(const FakeSystemEVLibrary&) = delete;
    FakeSystemEVLibrary& operator=(const FakeSystemEVLibrary&) = delete;

    // Knobs.
    std::map<std::string, Bytes> variables;
    bool supported = true;
    bool readsFail = false;
    bool writesFail = false;
    bool reportsLength = true;

    // Records.
    std::vector<Write> writes;
    int controlCalls = 0;
    std::uint32_t lastControlCode = 0;
    std::uint32_t lastRequestSize = 0;
    // The largest value length a read offered: the room of the caller's buffer.
    std::uint32_t largestReadLength = 0;

    std::uint32_t callReveVadControlObject(void* object, std::int32_t controlCode, std::uint32_t subCode,
                                           void* request, std::uint32_t* requestSize, void*, std::uint32_t) override
    {
        ++controlCalls;
        lastControlCode = static_cast<std::uint32_t>(controlCode);
        lastRequestSize = *requestSize;
        if (object != nullptr || *requestSize < sizeof(ReveVad::REVEVAD_SYSTEM_EV_REQUEST))
            return 1;
        auto& record = *static_cast<ReveVad::REVEVAD_SYSTEM_EV_REQUEST*>(request);
        if (subCode == ReveVad::systemEVWrite)
            return write(record);
        return read(record);
    }

    std::uint32_t callReveVadSupportsEVs() override { return supported ? 0 : ReveVad::Result::notSupported; }

private:
    std::uint32_t read(ReveVad::REVEVAD_SYSTEM_EV_REQUEST& record)
    {
        const auto found = variables.find(record.variableName);
        largestReadLength = std::max(largestReadLength, record.valueLength);
        if (readsFail || found == variables.end())
            return ReveVad::Result::notSupported;
        const auto count = std::min<std::size_t>(record.valueLength, found->second.size());
        std::copy_n(found->second.begin(), count, static_cast<std::uint8_t*>(record.valueBuffer));
        if (reportsLength)
            record.valueLength = static_cast<std::uint32_t>(count);
        return 0;
    }

    std::uint32_t write(const ReveVad::REVEVAD_SYSTEM_EV_REQUEST& record)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(record.valueBuffer);
        writes.push_back({record.variableName, Bytes(bytes, bytes + record.valueLength)});
        if (writesFail)
            return ReveVad::Result::notSupported;
        variables[record.variableName] = writes.back().bytes;
        return 0;
    }

    Common::SystemEVLibrary* m_previous;
};
