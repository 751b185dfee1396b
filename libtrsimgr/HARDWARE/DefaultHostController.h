#pragma once

#include <cstdint>
#include <list>
#include <string>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/HARDWARE/ChainLun.h"
#include "libtrsimgr/HARDWARE/DefaultTolkController.h"

namespace Hardware {

class DefaultRemoteController;

// The head node of an array controller of the older family in the host (device object type
// 0x8000), made by the host controller factory; its chain goes on to the array-controller
// driver node that found it. On top of the legacy-command base it fills the controller's
// host-device information (the driver adds the PCI location), discovers the remote array
// controllers attached to it (child type 0x8001), turns itself, a remote controller and
// each drive into an 8-byte LUN address of the controller's command interface and hands
// SCSI and passthrough requests for them to the driver, and answers each remote
// controller's identifier, SCSI address and the address part of its remote-device
// information.
class DefaultHostController : public DefaultTolkController,
                              public ReadOp<void, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO>,
                              public ReadOp<void, ReveVad::REVEVAD_HOST_DEVICE_INFO>,
                              public ReadOp<DefaultRemoteController, std::string>,
                              public ReadOp<DefaultRemoteController, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO>,
                              public ReadOp<DefaultRemoteController, ReveVad::REVEVAD_REMOTE_DEVICE_INFO>,
                              public ReadOp<DefaultPhysicalDrive, VorkLun>,
                              public ReadOp<DefaultTapeDrive, VorkLun>,
                              public ReadOp<DefaultLogicalDrive, VorkLun>,
                              public WriteOp<void, ReveVad::ScsiRequestStruct>,
                              public WriteOp<void, ReveVad::PassthruRequestStruct>,
                              public WriteOp<DefaultRemoteController, ReveVad::ScsiRequestStruct>,
                              public WriteOp<DefaultPhysicalDrive, ReveVad::ScsiRequestStruct>,
                              public WriteOp<DefaultLogicalDrive, ReveVad::ScsiRequestStruct>,
                              public WriteOp<DefaultTapeDrive, ReveVad::ScsiRequestStruct> {
public:
    using DefaultTolkController::funcControlObjInfo;
    using DefaultTolkController::read;
    using DefaultTolkController::write;

    DefaultHostController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);

    // 0x8001: the remote controllers; any other type: the base's drive discoveries. Always 0.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;

    std::uint32_t read(void*, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address) override;
    std::uint32_t read(DefaultRemoteController* remote, std::string* identifier) override;
    std::uint32_t read(DefaultRemoteController* remote, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address) override;
    // 0x80000009 with nothing written when identify controller fails.
    std::uint32_t read(void*, ReveVad::REVEVAD_HOST_DEVICE_INFO* info) override;
    std::uint32_t read(DefaultPhysicalDrive* drive, VorkLun* lun) override;
    std::uint32_t read(DefaultTapeDrive* drive, VorkLun* lun) override;
    std::uint32_t read(DefaultLogicalDrive* drive, VorkLun* lun) override;
    std::uint32_t read(DefaultRemoteController* remote, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info) override;
    std::uint32_t write(void*, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(void*, ReveVad::PassthruRequestStruct* request) override;
    std::uint32_t write(DefaultRemoteController* remote, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(DefaultLogicalDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(DefaultPhysicalDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(DefaultTapeDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    // A SCSI request to the controller itself.
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                     ReveVad::REVEVAD_SCSI_REQUEST* out) override;

    // Whether the controller answers the legacy command set (identify controller).
    bool isTOLK();
    std::uint32_t discoverRemoteDevice(std::list<ManageableDevice*>& out);
};

} // namespace Hardware
