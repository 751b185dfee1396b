#include "libtrsimgr/HARDWARE/NumberedDrives.h"

#include <cstdio>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace Hardware {

NumberedDriveNode::NumberedDriveNode(const char* identifierFormat, std::uint32_t number,
                                     boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next)
    : RequestChainNode(std::move(property), std::move(next)), m_identifierFormat(identifierFormat), m_number(number)
{
}

std::uint32_t NumberedDriveNode::read(void*, std::string* identifier)
{
    char text[32];
    std::snprintf(text, sizeof text, m_identifierFormat, m_number);
    *identifier = text;
    return ReveVad::Result::success;
}

DefaultPhysicalDrive::DefaultPhysicalDrive(std::uint32_t number, boost::shared_ptr<MemoryManaged> property,
                                           RequestChainNode::Sp next)
    : NumberedDriveNode("pdrive %u", number, std::move(property), std::move(next))
{
}

DefaultTapeDrive::DefaultTapeDrive(std::uint32_t number, boost::shared_ptr<MemoryManaged> property,
                                   RequestChainNode::Sp next)
    : NumberedDriveNode("tape %x", number, std::move(property), std::move(next))
{
}

} // namespace Hardware
