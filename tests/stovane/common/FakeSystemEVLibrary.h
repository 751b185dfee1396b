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

    std::uint32_t callReveVadControlObject(void* object, std::uint32_t controlCode, std::uint32_t subCode,
                                           void* request, std::uint32_t* requestSize, void*, void*) override
    {
        ++controlCalls;
        lastControlCode = controlCode;
        lastRequestSize = *requestSize;
        if (object != nullptr || *requestSize < sizeof(Common::SystemEVRequestStruct))
            return 1;
        auto& record = *static_cast<Common::SystemEVRequestStruct*>(request);
        if (subCode == Common::systemEVWriteSubCode)
            return write(record);
        return read(record);
    }

    std::uint32_t callReveVadSupportsEVs() override { return supported ? 0 : Common::reveVadNotSupported; }

private:
    std::uint32_t read(Common::SystemEVRequestStruct& record)
    {
        const auto found = variables.find(record.name);
        if (readsFail || found == variables.end())
            return Common::reveVadNotSupported;
        const auto count = std::min<std::size_t>(record.length, found->second.size());
        std::copy_n(found->second.begin(), count, static_cast<std::uint8_t*>(record.buffer));
        if (reportsLength)
            record.length = static_cast<std::uint32_t>(count);
        return 0;
    }

    std::uint32_t write(const Common::SystemEVRequestStruct& record)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(record.buffer);
        writes.push_back({record.name, Bytes(bytes, bytes + record.length)});
        if (writesFail)
            return Common::reveVadNotSupported;
        variables[record.name] = writes.back().bytes;
        return 0;
    }

    Common::SystemEVLibrary* m_previous;
};
