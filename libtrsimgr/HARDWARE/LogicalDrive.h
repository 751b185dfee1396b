#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"

namespace Hardware {

// The head node of a logical drive's chain (device object type 0x8003). It answers its
// identifier ("ldrive %d"), its legacy-command index and its SCSI address (asked once of the
// chain, then kept); everything else goes on to its controller. It carries what the drivers
// need to map it to the operating system's block device: the 16-byte identifier the
// controller reported, and the device-node and volume-manager names the drivers record.
class DefaultLogicalDrive : public RequestChainNode,
                            public ReadOp<void, std::string>,
                            public ReadOp<void, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO>,
                            public ReadOp<void, ReveVad::REVEVAD_TOLK_INFO> {
public:
    static constexpr std::size_t identifierLength = 16;
    static constexpr std::size_t productIdLength = 16;
    static constexpr std::size_t wwidLength = 8;
    static constexpr std::size_t lunAddressLength = 8;
    // The device-node name until a driver records one.
    static constexpr char noDeviceNode[] = "Empty";

    // `identifier` points to 16 bytes; each of the last three may be null (the field stays
    // zero) or points to 16, 8 and 8 bytes. A null property is not attached.
    DefaultLogicalDrive(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next, std::uint32_t number,
                        const std::uint8_t* identifier, bool external, const std::uint8_t* enclosureProdId,
                        const std::uint8_t* enclosureWWID, const std::uint8_t* lunAddress);

    std::uint32_t read(void*, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address) override;
    std::uint32_t read(void*, std::string* identifier) override;
    std::uint32_t read(void*, ReveVad::REVEVAD_TOLK_INFO* info) override;

    std::uint32_t driveNumber() const { return m_number; }
    // The identifier as 32 upper-case hexadecimal digits, two per byte in byte order.
    std::string uniqueId() const;
    // Copy 16, 16 and 8 bytes into the caller's room; always true.
    bool getVPD83Identifier(std::uint8_t* out) const;
    bool getEnclosureProdId(std::uint8_t* out) const;
    bool getEnclosureWWID(std::uint8_t* out) const;
    // Whether the drive lies behind an external enclosure controller.
    bool external() const { return m_external; }
    // The LUN address under which an external logical drive is reached (all zero when none).
    const std::uint8_t* lunAddress() const { return m_lunAddress; }

    void deviceNodeIs(std::string name);
    std::string deviceNode() const;
    // False while the recorded name is exactly "Empty".
    bool hasDeviceNode() const;
    void lvmNodeIs(std::string name);
    std::string lvmNode() const;

private:
    std::uint8_t m_lunAddress[lunAddressLength] = {};
    bool m_external;
    std::uint32_t m_number;
    std::uint8_t m_identifier[identifierLength] = {};
    std::uint8_t m_enclosureProdId[productIdLength] = {};
    std::uint8_t m_enclosureWWID[wwidLength] = {};
    // The names and the address cache are written by requests on worker threads.
    mutable std::mutex m_mutex;
    ReveVad::REVEVAD_SCSI_ADDRESSING_INFO m_addressCache{0xFF, 0xFF, 0xFF};
    std::string m_deviceNode = noDeviceNode;
    std::string m_lvmNode;
};

} // namespace Hardware
