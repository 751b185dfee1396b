#pragma once

#include <cstdint>
#include <list>
#include <string>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/HARDWARE/ChainLun.h"
#include "libtrsimgr/HARDWARE/DefaultSasTolkController.h"

namespace Hardware {

class DefaultSasRemoteController;

// The head node of a SAS-family array controller in the host (device object type 0x8000),
// made by the host controller factory; its chain goes on to the array-controller driver
// node that found it. On top of the SAS-family base it fills the controller's host-device
// information (the driver adds the PCI location), discovers the external SAS enclosure
// controllers attached to it (child type 0x8001), turns itself, a remote controller and each
// drive into an 8-byte LUN address of the controller's command interface, hands SCSI and
// passthrough requests for them to the driver, reports the LUN address of each drive and
// answers each remote controller's identifier and the address part of its remote-device
// information.
class DefaultSasHostController : public DefaultSasTolkController,
                                 public ReadOp<void, ReveVad::REVEVAD_HOST_DEVICE_INFO>,
                                 public ReadOp<DefaultSasRemoteController, ReveVad::REVEVAD_REMOTE_DEVICE_INFO>,
                                 public ReadOp<DefaultSasRemoteController, std::string>,
                                 public ReadOp<DefaultPhysicalDrive, VorkLun>,
                                 public ReadOp<DefaultLogicalDrive, VorkLun>,
                                 public ReadOp<DefaultTapeDrive, VorkLun>,
                                 public ReadOp<DefaultPhysicalDrive, ReveVad::REVEVAD_SCSI_LUN_INFO>,
                                 public ReadOp<DefaultLogicalDrive, ReveVad::REVEVAD_SCSI_LUN_INFO>,
                                 public ReadOp<DefaultTapeDrive, ReveVad::REVEVAD_SCSI_LUN_INFO>,
                                 public WriteOp<void, ReveVad::ScsiRequestStruct>,
                                 public WriteOp<void, ReveVad::PassthruRequestStruct>,
                                 public WriteOp<DefaultSasRemoteController, ReveVad::ScsiRequestStruct>,
                                 public WriteOp<DefaultPhysicalDrive, ReveVad::ScsiRequestStruct>,
                                 public WriteOp<DefaultTapeDrive, ReveVad::ScsiRequestStruct>,
                                 public WriteOp<DefaultLogicalDrive, ReveVad::ScsiRequestStruct> {
public:
    using DefaultSasTolkController::funcControlObjInfo;
    using DefaultSasTolkController::read;
    using DefaultSasTolkController::write;

    DefaultSasHostController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);

    // 0x8001: the remote controllers; any other type: the base's drive discoveries. Always 0.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;

    std::uint32_t read(DefaultSasRemoteController* remote, std::string* identifier) override;
    // 0x80000009 with nothing written when identify controller fails.
    std::uint32_t read(void*, ReveVad::REVEVAD_HOST_DEVICE_INFO* info) override;
    std::uint32_t read(DefaultPhysicalDrive* drive, VorkLun* lun) override;
    std::uint32_t read(DefaultTapeDrive* drive, VorkLun* lun) override;
    std::uint32_t read(DefaultLogicalDrive* drive, VorkLun* lun) override;
    std::uint32_t read(DefaultSasRemoteController* remote, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info) override;
    std::uint32_t read(DefaultPhysicalDrive* drive, ReveVad::REVEVAD_SCSI_LUN_INFO* info) override;
    std::uint32_t read(DefaultLogicalDrive* drive, ReveVad::REVEVAD_SCSI_LUN_INFO* info) override;
    std::uint32_t read(DefaultTapeDrive* drive, ReveVad::REVEVAD_SCSI_LUN_INFO* info) override;
    std::uint32_t write(void*, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(void*, ReveVad::PassthruRequestStruct* request) override;
    std::uint32_t write(DefaultSasRemoteController* remote, ReveVad::ScsiRequestStruct* request) override;
    // Refused (0x80000004, nothing sent) for an external logical drive.
    std::uint32_t write(DefaultLogicalDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(DefaultPhysicalDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(DefaultTapeDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    // A SCSI request to the controller itself.
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                     ReveVad::REVEVAD_SCSI_REQUEST* out) override;

    // Whether the controller belongs to the SAS family: identify controller answers and
    // marks it (byte 145, bit 5).
    bool isSasHostController();
    std::uint32_t discoverRemoteDevice(std::list<ManageableDevice*>& out);
    void addRemoteController(std::list<ManageableDevice*>& out, const VorkLun& lun);
};

// The head node of an external SAS enclosure controller reached through a SAS host
// controller (device object type 0x8001), made by the host controller's discovery with its
// address property attached. It answers its remote-device information; its SCSI requests
// (and so its legacy commands) go to the host controller, which addresses it.
class DefaultSasRemoteController : public DefaultSasTolkController,
                                   public ReadOp<void, ReveVad::REVEVAD_REMOTE_DEVICE_INFO> {
public:
    using DefaultSasTolkController::funcControlObjInfo;
    using DefaultSasTolkController::read;

    DefaultSasRemoteController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);

    // Sense subsystem information and INQUIRY of the remote controller, then the address part
    // from the host controller; 0x80000009 when either command fails (nothing written when
    // the first one does).
    std::uint32_t read(void*, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info) override;
    // A SCSI request to the remote controller, handed to the host controller.
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                     ReveVad::REVEVAD_SCSI_REQUEST* out) override;
};

} // namespace Hardware
