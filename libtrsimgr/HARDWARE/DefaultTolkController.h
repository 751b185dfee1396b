#pragma once

#include <cstdint>
#include <list>
#include <string>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/HARDWARE/NumberedDrives.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

namespace Hardware {

// The head node of an array controller of the older family, driven by the legacy command
// set: the host array controller, a remote controller reached through it and a remote
// controller reached over Fibre Channel derive from it. It carries legacy commands inside
// 10-byte SCSI commands through its own ScsiDevice facet (whose sending each derived class
// supplies), discovers the controller's logical, physical and tape drives, answers their
// SCSI addresses, presence and legacy-command indexes, and its own presence by INQUIRY.
class DefaultTolkController : public RequestChainNode,
                              public DiscoveryOp<void, std::list<ManageableDevice*>>,
                              public ReadOp<DefaultTapeDrive, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO>,
                              public ReadOp<DefaultLogicalDrive, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO>,
                              public ReadOp<DefaultPhysicalDrive, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO>,
                              public ReadOp<void, ReveVad::REVEVAD_PRESENCE_INFO>,
                              public ReadOp<DefaultPhysicalDrive, ReveVad::REVEVAD_PRESENCE_INFO>,
                              public ReadOp<DefaultLogicalDrive, ReveVad::REVEVAD_PRESENCE_INFO>,
                              public ReadOp<DefaultPhysicalDrive, ReveVad::REVEVAD_TOLK_INFO>,
                              public ReadOp<DefaultTapeDrive, ReveVad::REVEVAD_TOLK_INFO>,
                              public WriteOp<void, ReveVad::TolkRequestStruct>,
                              public TolkDevice,
                              public ScsiDevice {
public:
    using ScsiDevice::funcControlObjInfo;

    // The property (when not null) is attached and `next` kept; `flags` is not read.
    DefaultTolkController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next, std::uint32_t flags);

    // 0x8003 and 0x8009: logical drives; 0x8005: physical drives; 0x8007: tape drives; any
    // other type 0x80000004 with nothing added.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    std::uint32_t write(void*, ReveVad::TolkRequestStruct* request) override;
    std::uint32_t read(DefaultTapeDrive* drive, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address) override;
    std::uint32_t read(DefaultLogicalDrive* drive, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address) override;
    std::uint32_t read(DefaultPhysicalDrive* drive, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address) override;
    std::uint32_t read(void*, ReveVad::REVEVAD_PRESENCE_INFO* presence) override;
    std::uint32_t read(DefaultLogicalDrive* drive, ReveVad::REVEVAD_PRESENCE_INFO* presence) override;
    std::uint32_t read(DefaultPhysicalDrive* drive, ReveVad::REVEVAD_PRESENCE_INFO* presence) override;
    std::uint32_t read(DefaultPhysicalDrive* drive, ReveVad::REVEVAD_TOLK_INFO* info) override;
    std::uint32_t read(DefaultTapeDrive* drive, ReveVad::REVEVAD_TOLK_INFO* info) override;
    // Wraps the legacy command `in` and sends it through this node's ScsiDevice facet; the
    // results are written back into `in`, `out` is not used.
    std::uint32_t funcControlObjInfo(std::uint32_t operation, ReveVad::REVEVAD_TOLK_REQUEST* in,
                                     ReveVad::REVEVAD_TOLK_REQUEST* out) override;
    // The controller's own SCSI address: all zero.
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address, std::uint32_t*) override;

    std::uint32_t discoverLogicalDisk(std::list<ManageableDevice*>& out);
    std::uint32_t discoverPhysicalDisk(std::list<ManageableDevice*>& out);
    std::uint32_t discoverTapeDrive(std::list<ManageableDevice*>& out);

    // The product identification becomes the 16 bytes at `id`.
    void SetProductId(const char* id);
    const std::string& productId() const { return m_productId; }

    // The presence of a tape drive, by pass-through special inquiry. No request reaches it:
    // the controller does not answer presence for its tape drives.
    std::uint32_t read(DefaultTapeDrive* drive, ReveVad::REVEVAD_PRESENCE_INFO* presence);

private:
    std::string m_productId;
};

} // namespace Hardware
