#pragma once

#include "commands/JudgedScsiCommand.h"
#include "commands/ScsiCommand.h"
#include "common/String.h"

#include <array>
#include <cstdint>

// Reads of an enclosure processor's configuration and of its subcomponents' firmware versions.
// The reply buffers belong to the caller. A version text lists the versions found for one kind
// of subcomponent as "(1) 1.20, (2) 1.22".

// Every version field of the replies: four characters.
inline constexpr std::size_t ENCLOSURE_VERSION_LENGTH = 4;

// The SCSI Enclosure Services configuration page; page length and generation code are in host
// order after a good reply.
class ReadEnclosureConfigurationDiagnosticPage : public ScsiCommand {
public:
    // The CDB asks for 4 bytes more than are offered; the offered length bounds the transfer.
    static constexpr std::uint32_t DATA_LENGTH = 1032;
    // The buffer the caller lends: the length the CDB asks for.
    static constexpr std::uint32_t BUFFER_LENGTH = 1036;

    explicit ReadEnclosureConfigurationDiagnosticPage(void* reply) : m_reply(static_cast<std::uint8_t*>(reply)) {}

    // The product revision level of the first enclosure descriptor (page bytes 44-47).
    Common::string getRevision() const;

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::uint8_t* m_reply;
};

// Buffer 0xD0 of an enclosure processor: a 4-byte header whose bytes 2-3 give the length of
// the descriptors that follow it, then up to twenty 8-byte descriptors of a subcomponent type
// (0 to 6) and its version; bytes 2-3 in host order after a good reply. A reply cut short, or
// one that does not hold together as the buffer (ReplyConsistency::subcomponentVersionBuffer),
// fails the command with its verdict.
class ReadEnclosureSubcomponentVersions : public JudgedScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 164;
    static constexpr std::size_t TYPE_COUNT = 7;
    static constexpr std::size_t LENGTH_OFFSET = 2;
    static constexpr std::size_t FIRST_DESCRIPTOR = 4;
    static constexpr std::size_t DESCRIPTOR_LENGTH = 8;
    static constexpr std::size_t DESCRIPTOR_COUNT = 20;
    // Byte 0 of every descriptor of the list; the first without it ends the list.
    static constexpr std::uint8_t DESCRIPTOR_MARK = 0x10;
    static constexpr std::size_t TYPE_OFFSET = 2;
    static constexpr std::size_t VERSION_OFFSET = 4;

    explicit ReadEnclosureSubcomponentVersions(void* reply) : m_reply(static_cast<std::uint8_t*>(reply)) {}

    // Appends the versions of the reply to the texts, one per subcomponent type; call once,
    // after a good execute. Always true.
    bool formatVersions();
    const std::array<Common::string, TYPE_COUNT>& versions() const { return m_versions; }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    std::array<Common::string, TYPE_COUNT> m_versions;
    std::uint8_t* m_reply;
};

// The element descriptor page, whose descriptor texts carry the versions of the elements that
// the configuration page lists; page length and generation code in host order after a good
// reply.
class ReadEnclosureSubcomponentVersions2 : public ScsiCommand {
public:
    static constexpr std::uint32_t DATA_LENGTH = 1032;
    static constexpr std::size_t POSITION_COUNT = 22;

    explicit ReadEnclosureSubcomponentVersions2(void* reply) : m_reply(static_cast<std::uint8_t*>(reply)) {}

    // Appends the versions of the reply to the texts, one per type-descriptor position of the
    // configuration page (a reply of ReadEnclosureConfigurationDiagnosticPage, 1032 bytes, from
    // the same device); call once, after a good execute. The walk stops where the device's
    // lengths would lead past either buffer, keeping the texts built so far; a version is read
    // no further than its descriptor's text. Always true.
    bool formatVersions(const std::uint8_t* configurationPage);
    const std::array<Common::string, POSITION_COUNT>& versions() const { return m_versions; }

protected:
    bool sendRequest(SCSIDevice* device, ScsiRequest& request) override;

private:
    void walkDescriptors(const std::uint8_t* configurationPage);

    std::array<Common::string, POSITION_COUNT> m_versions;
    std::uint8_t* m_reply;
};
