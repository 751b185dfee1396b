#include "libtrsimgr/DATA/ManageableDevice.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

using namespace ReveVad;

std::uint32_t ScsiDevice::funcGetObjInfo(std::int32_t, REVEVAD_SCSI_ADDRESSING_INFO*, std::uint32_t*)
{
    return Result::notSupported;
}

ManageableDevice::~ManageableDevice() = default;

std::uint32_t ManageableDevice::funcControlObjInfo(std::uint32_t, REVEVAD_TOLK_REQUEST*, REVEVAD_TOLK_REQUEST*)
{
    return Result::notSupported;
}

std::uint32_t ManageableDevice::funcDiscover(std::uint32_t, DeviceList&)
{
    return Result::notSupported;
}

std::uint32_t ManageableDevice::funcOpenObj()
{
    return Result::notSupported;
}

std::uint32_t ManageableDevice::funcCloseObj()
{
    return Result::notSupported;
}

#define NOT_SUPPORTED_INFO(Record)                                                                                 \
    std::uint32_t ManageableDevice::funcGetObjInfo(std::int32_t, Record*, std::uint32_t*)                           \
    {                                                                                                              \
        return Result::notSupported;                                                                               \
    }

NOT_SUPPORTED_INFO(REVEVAD_OBJECT_INFO)
NOT_SUPPORTED_INFO(REVEVAD_HOST_DEVICE_INFO)
NOT_SUPPORTED_INFO(REVEVAD_VERSION_INFO)
NOT_SUPPORTED_INFO(REVEVAD_SCSI_ADDRESSING_INFO)
NOT_SUPPORTED_INFO(REVEVAD_SCSI_LUN_INFO)
NOT_SUPPORTED_INFO(REVEVAD_PRESENCE_INFO)
NOT_SUPPORTED_INFO(REVEVAD_REMOTE_DEVICE_INFO)
NOT_SUPPORTED_INFO(REVEVAD_FIBRE_DEVICE_INFO)
NOT_SUPPORTED_INFO(REVEVAD_DRIVE_INFO)
NOT_SUPPORTED_INFO(REVEVAD_LVMNODE_INFO)
NOT_SUPPORTED_INFO(REVEVAD_DISK_EXTENT_INFO)
NOT_SUPPORTED_INFO(REVEVAD_TOLK_INFO)
NOT_SUPPORTED_INFO(REVEVAD_FIBRE_HBA_INFO)
NOT_SUPPORTED_INFO(REVEVAD_NONVT_PHYS_DRV_INFO)
NOT_SUPPORTED_INFO(REVEVAD_NONVT_HOST_DEVICE_INFO)
NOT_SUPPORTED_INFO(REVEVAD_CSMI_DEVICE_INFO)

#undef NOT_SUPPORTED_INFO

std::uint32_t ManageableDevice::funcGetObjInfo(std::int32_t, std::string&, std::uint32_t*)
{
    return Result::notSupported;
}

std::uint32_t ManageableDevice::funcSetObjInfo(std::int32_t, REVEVAD_REG_NEW_DISK*, std::uint32_t*)
{
    return Result::notSupported;
}

std::uint32_t ManageableDevice::funcSetObjInfo(std::int32_t, REVEVAD_DEREG_NEW_DISK*, std::uint32_t*)
{
    return Result::notSupported;
}

std::uint32_t ManageableDevice::funcControlObjInfo(std::uint32_t, REVEVAD_SCSI_REQUEST*, REVEVAD_SCSI_REQUEST*)
{
    return Result::notSupported;
}

std::uint32_t ManageableDevice::funcControlObjInfo(std::uint32_t, REVEVAD_CSMI_REQUEST*, REVEVAD_CSMI_REQUEST*)
{
    return Result::notSupported;
}

std::uint32_t ManageableDevice::funcControlObjInfo(std::uint32_t, REVEVAD_PASSTHRU_REQUEST*, REVEVAD_PASSTHRU_REQUEST*)
{
    return Result::notSupported;
}
