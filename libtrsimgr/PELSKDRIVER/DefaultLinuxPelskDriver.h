#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/HARDWARE/ChainLun.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

class DefaultLinuxPelskDriverImpl;

namespace Hardware {
class DefaultFibreRemoteController;
class DefaultFibreSwitch;
class DefaultLogicalDrive;
class DefaultPelskHba;
class DefaultPhysicalDrive;
class UnidentifiedDevice;
} // namespace Hardware

namespace Driver {

// The request-chain node of one vendor Fibre Channel HBA library: the node after every
// adapter-port node (and so after the remote controllers and switches behind them), before the
// operating-system node. It answers its class and name and the object information of the
// devices behind it itself, and hands everything else to its implementation object, which
// holds the library's binding.
class DefaultLinuxPelskDriver : public RequestChainNode,
                                public ReadOp<void, ClassTypeStruct>,
                                public ReadOp<void, std::string>,
                                public ReadOp<Hardware::DefaultPelskHba, std::string>,
                                public ReadOp<Hardware::DefaultFibreRemoteController, std::string>,
                                public ReadOp<Hardware::DefaultFibreSwitch, std::string>,
                                public ReadOp<Hardware::UnidentifiedDevice, std::string>,
                                public ReadOp<Hardware::DefaultFibreSwitch, ReveVad::REVEVAD_OBJECT_INFO>,
                                public ReadOp<Hardware::DefaultFibreRemoteController, ReveVad::REVEVAD_OBJECT_INFO>,
                                public ReadOp<Hardware::DefaultLogicalDrive, ReveVad::REVEVAD_OBJECT_INFO>,
                                public ReadOp<Hardware::DefaultPhysicalDrive, ReveVad::REVEVAD_OBJECT_INFO>,
                                public ReadOp<Hardware::DefaultPelskHba, ReveVad::REVEVAD_HOST_DEVICE_INFO>,
                                public ReadOp<Hardware::DefaultPelskHba, ReveVad::REVEVAD_FIBRE_HBA_INFO>,
                                public ReadOp<Hardware::DefaultFibreRemoteController, ReveVad::REVEVAD_FIBRE_DEVICE_INFO>,
                                public ReadOp<Hardware::DefaultPelskHba, ReveVad::REVEVAD_FIBRE_DEVICE_INFO>,
                                public DiscoveryOp<void, std::list<ManageableDevice*>>,
                                public DiscoveryOp<Hardware::DefaultPelskHba, std::list<ManageableDevice*>>,
                                public WriteOp<Hardware::FibreLun, ReveVad::ScsiRequestStruct>,
                                public WriteOp<Hardware::DefaultFibreRemoteController, ReveVad::ScsiRequestStruct>,
                                public WriteOp<Hardware::DefaultFibreSwitch, ReveVad::ScsiRequestStruct> {
public:
    // Binds the library file in `directory` (null: the configured library directory), chained
    // to the operating-system node or to `next`; `ok` tells whether the library can be used.
    DefaultLinuxPelskDriver(const char* directory, const char* libraryFileName, bool& ok);
    DefaultLinuxPelskDriver(const char* directory, const char* libraryFileName, bool& ok, RequestChainNode::Sp next);
    ~DefaultLinuxPelskDriver() override;

    // The library's file name.
    std::uint32_t read(void*, std::string* name) override;
    // 1, the Fibre Channel class.
    std::uint32_t read(void*, ClassTypeStruct* value) override;
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    std::uint32_t discover(Hardware::DefaultPelskHba* port, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    std::uint32_t read(Hardware::DefaultPelskHba* port, std::string* name) override;
    std::uint32_t read(Hardware::DefaultFibreRemoteController* remote, std::string* name) override;
    std::uint32_t read(Hardware::DefaultFibreSwitch* device, std::string* name) override;
    std::uint32_t read(Hardware::UnidentifiedDevice* device, std::string* name) override;
    // The capabilities word: 5 for a remote controller, 1 for a switch and for drives.
    std::uint32_t read(Hardware::DefaultFibreRemoteController*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    std::uint32_t read(Hardware::DefaultFibreSwitch*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    std::uint32_t read(Hardware::DefaultLogicalDrive*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    std::uint32_t read(Hardware::DefaultPhysicalDrive*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    std::uint32_t read(Hardware::DefaultPelskHba* port, ReveVad::REVEVAD_HOST_DEVICE_INFO* info) override;
    std::uint32_t read(Hardware::DefaultPelskHba* port, ReveVad::REVEVAD_FIBRE_HBA_INFO* info) override;
    std::uint32_t read(Hardware::DefaultFibreRemoteController* remote, ReveVad::REVEVAD_FIBRE_DEVICE_INFO* info) override;
    std::uint32_t read(Hardware::DefaultPelskHba* port, ReveVad::REVEVAD_FIBRE_DEVICE_INFO* info) override;
    std::uint32_t write(Hardware::FibreLun* lun, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(Hardware::DefaultFibreRemoteController* remote, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(Hardware::DefaultFibreSwitch* device, ReveVad::ScsiRequestStruct* request) override;

private:
    std::unique_ptr<DefaultLinuxPelskDriverImpl> m_impl;
};

// The Emulex library libemsdm.so.
class EmulexPelskDriver : public DefaultLinuxPelskDriver {
public:
    explicit EmulexPelskDriver(bool& ok);
};

// The QLogic library libqlsdm.so.
class QlogicPelskDriver : public DefaultLinuxPelskDriver {
public:
    explicit QlogicPelskDriver(bool& ok);
};

} // namespace Driver
