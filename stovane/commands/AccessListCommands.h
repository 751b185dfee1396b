#pragma once

#include "commands/AccessCode.h"
#include "common/List.h"
#include "common/String.h"

#include <cstdint>

// Selective storage presentation: the access control list of an external storage system,
// which host ports (access identifiers) may see which of its logical units. The second
// generation uses the access-control commands of SPC-3 (REPORT ACL, MANAGE ACL, DISABLE ACCESS
// CONTROLS); the first generation a list format of its own. The lists belong to the caller.

// One access-control entry in memory.
struct SSP2_ACLENTRY {
    static constexpr std::uint8_t IDENTIFIER_ACCESS_ID = 0;
    static constexpr std::uint8_t IDENTIFIER_TRANSPORT_ID = 1;
    static constexpr std::uint8_t PROTOCOL_FIBRE_CHANNEL = 0;
    static constexpr std::uint8_t PROTOCOL_SAS = 6;

    std::uint8_t bIdentifierType = IDENTIFIER_ACCESS_ID;
    std::uint8_t bProtocolIdentifier = 0; // of a TransportID; 0 for an AccessID
    // Fibre Channel: the N_Port name in bytes 0-7; SAS: the SAS address in bytes 0-7;
    // AccessID: its first 16 bytes. Bytes not filled are zero.
    std::uint8_t initiatorID[16] = {};
    Common::list<std::uint16_t> wLogicalDriveList; // logical unit numbers, 14 bits each
    bool isGrantAll = false;
    bool isMarked = false; // for the callers' own use; false after a report
};

using SSP2AccessList = Common::list<SSP2_ACLENTRY>;

// One first-generation entry: the two 8-byte values of its descriptor and its flag.
struct SSP1_ACLENTRY {
    std::uint8_t firstValue[8] = {};  // descriptor bytes 32-39
    std::uint8_t secondValue[8] = {}; // descriptor bytes 24-31
    std::uint8_t flag = 0;            // descriptor byte 2 bit 0 when written; 0 when read
};

using SSP1AccessList = Common::list<SSP1_ACLENTRY>;

// Reads the access list (one entry per ACE page, at most 91) into the caller's list, emptied
// first, and the generation. The first send reads the length, the second the list, cut to the
// device's transfer limit. Pages and LUN descriptors are read only as far as the returned data
// holds them whole; a LUN descriptor is taken whatever its addressing. A reply that holds a page
// other than a Granted or Granted All page is not its list (a garbled one): the send fails and
// the list stays empty.
class SSP2ReportACL : public AccessCodeCommand {
public:
    static constexpr std::uint32_t MAX_PAGES = 91;
    // The longest list read, whatever the device announces.
    static constexpr std::uint32_t MAX_REPORT_LENGTH = 0x100000;

    SSP2ReportACL(SSP2AccessList* entries, std::uint32_t* generation) : m_entries(entries), m_generation(generation) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    bool readPages(const std::uint8_t* reply, std::uint32_t length);

    SSP2AccessList* m_entries;
    std::uint32_t* m_generation;
};

// Writes the first 91 entries of the caller's list as the access list. Logical units are
// written below the bound B: the controller's logical-drive limit when the device also offers
// the controller-command face, else 32.
class SSP2ManageACL : public AccessCodeCommand {
public:
    static constexpr std::uint16_t DEFAULT_LUN_BOUND = 32;

    SSP2ManageACL(SSP2AccessList* entries, const Common::string& newAccessCode, const std::uint32_t& generation)
        : m_newAccessCode(newAccessCode), m_generation(generation), m_entries(entries)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    Common::string m_newAccessCode;
    std::uint32_t m_generation;
    SSP2AccessList* m_entries;
};

// Switches selective presentation off.
class SSP2DisableACL : public AccessCodeCommand {
protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;
};

// Reads the first-generation list (at most 64 entries) and state flag.
class SSP1ReportACL : public AccessCodeCommand {
public:
    static constexpr std::uint32_t MAX_ENTRIES = 64;

    SSP1ReportACL(bool* state, SSP1AccessList* entries) : m_state(state), m_entries(entries) {}

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    bool* m_state;
    SSP1AccessList* m_entries;
};

// Writes the first 64 entries of the first-generation list with the state flag.
class SSP1ManageACL : public AccessCodeCommand {
public:
    SSP1ManageACL(const std::uint8_t& state, SSP1AccessList* entries, const Common::string& newAccessCode)
        : m_state(state), m_newAccessCode(newAccessCode), m_entries(entries)
    {
    }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint8_t m_state;
    Common::string m_newAccessCode;
    SSP1AccessList* m_entries;
};
