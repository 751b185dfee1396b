#pragma once

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"

namespace Hardware {

// A drive node known by the number its controller addresses it with; it answers only its
// identifier, the number written with its kind's format. Every other request of the drive
// goes on to the controller that made it.
class NumberedDriveNode : public RequestChainNode, public ReadOp<void, std::string> {
public:
    std::uint32_t read(void*, std::string* identifier) override;
    std::uint32_t number() const { return m_number; }

protected:
    NumberedDriveNode(const char* identifierFormat, std::uint32_t number, boost::shared_ptr<MemoryManaged> property,
                      RequestChainNode::Sp next);

private:
    const char* m_identifierFormat;
    std::uint32_t m_number;
};

// A physical drive (device object type 0x8005): identifier "pdrive %d".
class DefaultPhysicalDrive : public NumberedDriveNode {
public:
    DefaultPhysicalDrive(std::uint32_t number, boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);
};

// A tape drive (device object type 0x8007): identifier "tape %x".
class DefaultTapeDrive : public NumberedDriveNode {
public:
    DefaultTapeDrive(std::uint32_t number, boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);
};

} // namespace Hardware
