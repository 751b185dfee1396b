#pragma once

#include "commands/JudgedScsiCommand.h"
#include "commands/ScsiCommand.h"
#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "common/Map.h"
#include "common/String.h"

#include <cstddef>
#include <cstdint>

// Commands that read a device's inventory or description and keep the parsed reply in the
// command object, where the caller reads it after execute. The command owns its results.

#pragma pack(push, 1)
// One device behind a controller, copied unchanged from the reply.
struct PHYSICAL_LUN_ENTRY {
    static constexpr std::uint8_t TYPE_EXPANDER = 5;
    static constexpr std::uint8_t TYPE_ENCLOSURE_PROCESSOR = 6;
    static constexpr std::uint8_t TYPE_ARRAY_CONTROLLER = 7;

    std::uint8_t bLunAddress[8]; // addresses the device in later commands
    std::uint8_t bReserved1[8];
    std::uint8_t bDeviceType;
    std::uint8_t bReserved2[7];
};
#pragma pack(pop)
static_assert(sizeof(PHYSICAL_LUN_ENTRY) == 24);
static_assert(offsetof(PHYSICAL_LUN_ENTRY, bDeviceType) == 16);

// One designation descriptor of the device identification page.
struct DEVICE_IDENTIFICATION {
    std::uint8_t bCodeSet = 0;
    std::uint8_t bIdentifierType = 0;
    std::uint8_t bAssociation = 0;
    std::uint8_t bIdentifierLength = 0;
    Common::string bIdentifier; // exactly bIdentifierLength raw bytes, NUL bytes included
};

// The devices behind a controller (vendor operation code 0xC3, reply type 2): one send for
// the list length, one for the list. The count comes from the first reply, so a list that grew
// in between is cut to the length first announced. Either reply cut short, or not holding
// together as the list (ReplyConsistency::physicalLunList: a list longer than MAX_ENTRIES
// entries among others), fails the command with its verdict, and the list stays empty. Users
// send each object once; the list is not emptied by a send.
class ReportPhysicalLunsType2 : public JudgedScsiCommand {
public:
    using iterator = Common::list<PHYSICAL_LUN_ENTRY>::iterator;
    static constexpr std::uint32_t MAX_ENTRIES = 16384;
    static constexpr std::uint32_t HEADER_LENGTH = 8;
    static constexpr std::size_t REPLY_TYPE_OFFSET = 4;
    static constexpr std::uint8_t REPLY_TYPE = 0x02;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    // One send of the CDB into the buffer, its reply judged as the list; false when it failed
    // or was not taken.
    bool sendJudged(SCSIDevice* device, ScsiRequest& request, std::uint32_t allocationLength, std::uint8_t* data);

    Common::list<PHYSICAL_LUN_ENTRY> m_entries;
};

// INQUIRY page 0x83 (device identification). A reply for another page, or a page shorter
// than 28 bytes, is a good reply without identifiers.
class VPDPage83 : public ScsiCommand {
public:
    using iterator = Common::list<DEVICE_IDENTIFICATION>::iterator;

    iterator begin() { return m_identifiers.begin(); }
    iterator end() { return m_identifiers.end(); }
    // The page code the last good reply gives: 0x83 unless it answered another page.
    std::uint8_t pageCode() const { return m_pageCode; }
    // The page length (bytes 2-3) the last good reply states.
    std::uint16_t pageLength() const { return m_pageLength; }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    Common::list<DEVICE_IDENTIFICATION> m_identifiers;
    std::uint8_t m_pageCode = 0;
    std::uint16_t m_pageLength = 0;
};

// MODE SENSE(10) of all pages (current values): the mode parameter header with the block
// descriptors, and each page's raw bytes (its two header bytes included) by page code. An
// all-zero header and a reply without pages are failures.
class ModeSense10 : public ScsiCommand {
public:
    using PageMap = Common::map<unsigned char, Common::string, Common::DefaultAllocator>;
    static constexpr std::uint32_t DATA_LENGTH = 64512;

    PageMap::iterator pagesBegin() { return m_pages.begin(); }
    PageMap::iterator pagesEnd() { return m_pages.end(); }
    Common::string getData() const { return m_header; }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    bool takeReply(const std::uint8_t* reply);

    Common::string m_header;
    PageMap m_pages;
};
