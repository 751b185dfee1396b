#pragma once

#include "commands/AccessCode.h"
#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "common/Map.h"
#include "common/String.h"

#include <cstddef>
#include <cstdint>

// The host attribute table of an external storage system (one entry per logged-in host port)
// and its list of host modes, read and written with ACCESS CONTROL IN/OUT service actions 0x19
// and 0x18. The containers belong to the caller.

#pragma pack(push, 1)
// One host entry as held in memory.
struct HOST_MODE_ATTRIBUTE {
    std::uint8_t bHostModeNumber;
    std::uint8_t bHostStatus;
    std::uint8_t bWWPN[8];
    std::uint8_t bHostAlias[16];   // not NUL-terminated when all 16 bytes are used
    std::uint8_t dwLUNOffset[4];   // big-endian, as received
    std::uint8_t bRemove;          // not reported: 0 after a report; its low bit is written
};
#pragma pack(pop)
static_assert(sizeof(HOST_MODE_ATTRIBUTE) == 31);
static_assert(offsetof(HOST_MODE_ATTRIBUTE, bWWPN) == 2);
static_assert(offsetof(HOST_MODE_ATTRIBUTE, bHostAlias) == 10);
static_assert(offsetof(HOST_MODE_ATTRIBUTE, dwLUNOffset) == 26);
static_assert(offsetof(HOST_MODE_ATTRIBUTE, bRemove) == 30);

using HostModeAttributeList = Common::list<HOST_MODE_ATTRIBUTE>;
using HostModeMap = Common::map<unsigned char, Common::string, Common::DefaultAllocator>;

// Reads the host attribute table into the caller's list (emptied first, also when the send
// fails) and its generation; at most 127 entries.
class ReportHostAttributes : public AccessCodeCommand {
public:
    static constexpr std::uint32_t MAX_ENTRIES = 127;

    ReportHostAttributes(HostModeAttributeList* entries, std::uint32_t* generation)
        : m_entries(entries), m_generation(generation)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    HostModeAttributeList* m_entries;
    std::uint32_t* m_generation;
};

// Writes the whole host attribute table from the caller's list (at most 127 entries) with the
// generation of the last report.
class MaintainHostAttributes : public AccessCodeCommand {
public:
    MaintainHostAttributes(HostModeAttributeList* entries, const Common::string& newAccessCode,
                           const std::uint32_t& generation)
        : m_newAccessCode(newAccessCode), m_entries(entries), m_generation(generation)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    Common::string m_newAccessCode;
    HostModeAttributeList* m_entries;
    std::uint32_t m_generation;
};

// Reads the host modes (number to name) into the caller's map (emptied first) and the
// generation; at most 129 modes.
class ReportHostModes : public AccessCodeCommand {
public:
    static constexpr std::uint32_t MAX_MODES = 129;

    ReportHostModes(HostModeMap* modes, std::uint32_t* generation) : m_modes(modes), m_generation(generation) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    HostModeMap* m_modes;
    std::uint32_t* m_generation;
};
