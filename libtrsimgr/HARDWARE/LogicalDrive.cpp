#include "libtrsimgr/HARDWARE/LogicalDrive.h"

#include <cstring>

#include "libtrsimgr/HARDWARE/VpdDeviceIdentifier.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace Hardware {

namespace {

void copyWhenGiven(std::uint8_t* field, const std::uint8_t* given, std::size_t length)
{
    if (given != nullptr)
        std::memcpy(field, given, length);
}

bool addressKnown(const ReveVad::REVEVAD_SCSI_ADDRESSING_INFO& address)
{
    return address.bus != 0xFF || address.target != 0xFF || address.lun != 0xFF;
}

} // namespace

DefaultLogicalDrive::DefaultLogicalDrive(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next,
                                         std::uint32_t number, const std::uint8_t* identifier, bool external,
                                         const std::uint8_t* enclosureProdId, const std::uint8_t* enclosureWWID,
                                         const std::uint8_t* lunAddress)
    : RequestChainNode(std::move(property), std::move(next)), m_external(external), m_number(number)
{
    copyWhenGiven(m_identifier, identifier, identifierLength);
    copyWhenGiven(m_enclosureProdId, enclosureProdId, productIdLength);
    copyWhenGiven(m_enclosureWWID, enclosureWWID, wwidLength);
    copyWhenGiven(m_lunAddress, lunAddress, lunAddressLength);
}

std::uint32_t DefaultLogicalDrive::read(void*, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (addressKnown(m_addressCache)) {
            *address = m_addressCache;
            return ReveVad::Result::success;
        }
    }
    *address = {0, 0, 0};
    using Op = ReadOp<DefaultLogicalDrive, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO>;
    if (Op* op = findInChain<Op>(this))
        op->read(this, address);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_addressCache = *address;
    return ReveVad::Result::success;
}

std::uint32_t DefaultLogicalDrive::read(void*, std::string* identifier)
{
    *identifier = "ldrive " + std::to_string(static_cast<int>(m_number));
    return ReveVad::Result::success;
}

std::uint32_t DefaultLogicalDrive::read(void*, ReveVad::REVEVAD_TOLK_INFO* info)
{
    info->driveIndex = m_number;
    return ReveVad::Result::success;
}

std::string DefaultLogicalDrive::uniqueId() const
{
    return VPDDeviceIdentifierFrom(m_identifier);
}

bool DefaultLogicalDrive::getVPD83Identifier(std::uint8_t* out) const
{
    std::memcpy(out, m_identifier, identifierLength);
    return true;
}

bool DefaultLogicalDrive::getEnclosureProdId(std::uint8_t* out) const
{
    std::memcpy(out, m_enclosureProdId, productIdLength);
    return true;
}

bool DefaultLogicalDrive::getEnclosureWWID(std::uint8_t* out) const
{
    std::memcpy(out, m_enclosureWWID, wwidLength);
    return true;
}

void DefaultLogicalDrive::deviceNodeIs(std::string name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceNode = std::move(name);
}

std::string DefaultLogicalDrive::deviceNode() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_deviceNode;
}

bool DefaultLogicalDrive::hasDeviceNode() const
{
    return deviceNode() != noDeviceNode;
}

void DefaultLogicalDrive::lvmNodeIs(std::string name)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_lvmNode = std::move(name);
}

std::string DefaultLogicalDrive::lvmNode() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_lvmNode;
}

} // namespace Hardware
