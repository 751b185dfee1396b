#pragma once

#include <cstdint>
#include <list>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/HARDWARE/NumberedDrives.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

namespace Hardware {

// The head node of an array controller of the SAS family: the SAS host controller, the
// external SAS enclosure controller behind it and the non-array host adapter derive from
// it. It carries legacy commands inside 10-byte SCSI commands through its own ScsiDevice
// facet (whose sending each derived class supplies), discovers the controller's local and
// external logical drives, its physical and tape drives (with the extended drive maps),
// answers their presence and legacy-command indexes, and its own presence by identify
// controller.
class DefaultSasTolkController : public RequestChainNode,
                                 public DiscoveryOp<void, std::list<ManageableDevice*>>,
                                 public ReadOp<void, ReveVad::REVEVAD_PRESENCE_INFO>,
                                 public ReadOp<DefaultPhysicalDrive, ReveVad::REVEVAD_PRESENCE_INFO>,
                                 public ReadOp<DefaultLogicalDrive, ReveVad::REVEVAD_PRESENCE_INFO>,
                                 public ReadOp<DefaultTapeDrive, ReveVad::REVEVAD_TOLK_INFO>,
                                 public ReadOp<DefaultPhysicalDrive, ReveVad::REVEVAD_TOLK_INFO>,
                                 public WriteOp<void, ReveVad::TolkRequestStruct>,
                                 public TolkDevice,
                                 public ScsiDevice {
public:
    using ScsiDevice::funcControlObjInfo;

    // Which logical drives discoverLogicalDisk looks for.
    enum ENUM_TYPE { ENUM_ALL = 0, ENUM_LOCAL = 1, ENUM_EXTERNAL = 2 };

    // The property (when not null) is attached and `next` kept.
    DefaultSasTolkController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);

    // 0x8003: local and external logical drives; 0x8009: local; 0x800A: external; 0x8005:
    // physical drives; 0x8007: tape drives; any other type 0x80000004 with nothing added.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    std::uint32_t write(void*, ReveVad::TolkRequestStruct* request) override;
    std::uint32_t read(DefaultPhysicalDrive* drive, ReveVad::REVEVAD_TOLK_INFO* info) override;
    std::uint32_t read(DefaultTapeDrive* drive, ReveVad::REVEVAD_TOLK_INFO* info) override;
    std::uint32_t read(void*, ReveVad::REVEVAD_PRESENCE_INFO* presence) override;
    std::uint32_t read(DefaultLogicalDrive* drive, ReveVad::REVEVAD_PRESENCE_INFO* presence) override;
    std::uint32_t read(DefaultPhysicalDrive* drive, ReveVad::REVEVAD_PRESENCE_INFO* presence) override;
    // Wraps the legacy command `in` and sends it through this node's ScsiDevice facet; the
    // results are written back into `in`, `out` is not used.
    std::uint32_t funcControlObjInfo(std::uint32_t operation, ReveVad::REVEVAD_TOLK_REQUEST* in,
                                     ReveVad::REVEVAD_TOLK_REQUEST* out) override;

    std::uint32_t discoverLogicalDisk(std::list<ManageableDevice*>& out, ENUM_TYPE kind);
    std::uint32_t discoverPhysicalDisk(std::list<ManageableDevice*>& out);
    std::uint32_t discoverTapeDrive(std::list<ManageableDevice*>& out);
};

} // namespace Hardware
