#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"

namespace Hardware {

// One extent (partition) of a logical drive's block device (device object type 0x8008),
// made by the operating-system node with the logical drive's self reference as next node.
// It answers its identifier ("extent %d") and its extent information; the rest goes on to
// the logical drive.
class DefaultDiskExtent : public RequestChainNode,
                          public ReadOp<void, std::string>,
                          public ReadOp<void, ReveVad::REVEVAD_DISK_EXTENT_INFO> {
public:
    // `offset` and `size` in bytes; `names` are the names the operating system knows the
    // extent by (a mount point).
    DefaultDiskExtent(RequestChainNode::Sp next, std::uint32_t number, std::uint64_t offset, std::uint64_t size,
                      std::vector<std::string> names);

    std::uint32_t read(void*, std::string* identifier) override;
    // Copies as many names as the record's count offers slots (the record has one), each cut
    // to 255 characters and terminated, and writes the count copied.
    std::uint32_t read(void*, ReveVad::REVEVAD_DISK_EXTENT_INFO* info) override;

private:
    std::uint32_t m_number;
    std::uint64_t m_offset;
    std::uint64_t m_size;
    std::vector<std::string> m_names;
};

} // namespace Hardware
