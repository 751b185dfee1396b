#pragma once

#include <cstdint>

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadEventRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

// Every information, set and control code with the objects that answer it and the
// minimum buffer size it accepts (compared as unsigned 32-bit; a larger buffer is fine).
// A code without a row is not supported.
namespace ReveVad {

enum class CodeFamily : std::uint8_t { info, set, control };

// Which objects answer a code (bits).
namespace Receiver {
inline constexpr std::uint8_t device = 0x1;
inline constexpr std::uint8_t root = 0x2;
} // namespace Receiver

struct CodeSpec {
    CodeFamily family;
    std::uint32_t code;
    std::uint8_t receivers;
    std::uint32_t minimumSize;
};

inline constexpr CodeSpec CODE_TABLE[] = {
    {CodeFamily::info, InfoCode::hostDeviceInfo, Receiver::device, sizeof(REVEVAD_HOST_DEVICE_INFO)},
    {CodeFamily::info, InfoCode::fibreDeviceInfo, Receiver::device, sizeof(REVEVAD_FIBRE_DEVICE_INFO)},
    {CodeFamily::info, InfoCode::versionInfo, Receiver::device, sizeof(REVEVAD_VERSION_INFO)},
    {CodeFamily::info, InfoCode::scsiAddressingInfo, Receiver::device, sizeof(REVEVAD_SCSI_ADDRESSING_INFO)},
    {CodeFamily::info, InfoCode::presenceInfo, Receiver::device, sizeof(REVEVAD_PRESENCE_INFO)},
    {CodeFamily::info, InfoCode::remoteDeviceInfo, Receiver::device, sizeof(REVEVAD_REMOTE_DEVICE_INFO)},
    {CodeFamily::info, InfoCode::driveInfo, Receiver::device, sizeof(REVEVAD_DRIVE_INFO)},
    {CodeFamily::info, InfoCode::objectInfo, Receiver::device | Receiver::root, sizeof(REVEVAD_OBJECT_INFO)},
    {CodeFamily::info, InfoCode::diskExtentInfo, Receiver::device, sizeof(REVEVAD_DISK_EXTENT_INFO)},
    {CodeFamily::info, InfoCode::xmlReportInfo, Receiver::device | Receiver::root, sizeof(REVEVAD_XML_REPORT_INFO)},
    {CodeFamily::info, InfoCode::tolkInfo, Receiver::device, sizeof(REVEVAD_TOLK_INFO)},
    {CodeFamily::info, InfoCode::fibreHbaInfo, Receiver::device, sizeof(REVEVAD_FIBRE_HBA_INFO)},
    {CodeFamily::info, InfoCode::scsiLunInfo, Receiver::device, sizeof(REVEVAD_SCSI_LUN_INFO)},
    {CodeFamily::info, InfoCode::lvmNodeInfo, Receiver::device, sizeof(REVEVAD_LVMNODE_INFO)},
    {CodeFamily::info, InfoCode::nonVtPhysDrvInfo, Receiver::device, sizeof(REVEVAD_NONVT_PHYS_DRV_INFO)},
    {CodeFamily::info, InfoCode::nonVtHostDeviceInfo, Receiver::device, sizeof(REVEVAD_NONVT_HOST_DEVICE_INFO)},
    {CodeFamily::info, InfoCode::csmiDeviceInfo, Receiver::device, sizeof(REVEVAD_CSMI_DEVICE_INFO)},
    {CodeFamily::set, SetCode::regNewDisk, Receiver::device, sizeof(REVEVAD_REG_NEW_DISK)},
    {CodeFamily::set, SetCode::deregNewDisk, Receiver::device, sizeof(REVEVAD_DEREG_NEW_DISK)},
    {CodeFamily::set, SetCode::regEvent, Receiver::root, sizeof(REVEVAD_REG_EVENT)},
    {CodeFamily::set, SetCode::deregEvent, Receiver::root, sizeof(REVEVAD_DEREG_EVENT)},
    {CodeFamily::set, SetCode::defaultTimeout, Receiver::root, sizeof(std::uint32_t)},
    {CodeFamily::control, ControlCode::tolkRequest, Receiver::device, sizeof(REVEVAD_TOLK_REQUEST)},
    {CodeFamily::control, ControlCode::scsiRequest, Receiver::device, sizeof(REVEVAD_SCSI_REQUEST)},
    {CodeFamily::control, ControlCode::systemEVRequest, Receiver::root, sizeof(REVEVAD_SYSTEM_EV_REQUEST)},
    {CodeFamily::control, ControlCode::csmiRequest, Receiver::device, sizeof(REVEVAD_CSMI_REQUEST)},
    {CodeFamily::control, ControlCode::passthruRequest, Receiver::device, sizeof(REVEVAD_PASSTHRU_REQUEST)},
};

// The row of a code answered by the given receiver, or null when that receiver does not
// support the code.
constexpr const CodeSpec* findCode(CodeFamily family, std::uint32_t code, std::uint8_t receiver)
{
    for (const CodeSpec& row : CODE_TABLE) {
        if (row.family == family && row.code == code && (row.receivers & receiver) != 0)
            return &row;
    }
    return nullptr;
}

// Whether a caller's buffer holds at least `minimum` bytes: a null buffer or a null size
// holds none, whatever the size says; nothing at all is always held. The same rule serves
// the record of a code (refused with 1, nothing written) and each buffer a request record
// points to with its length.
constexpr bool bufferHolds(const void* buffer, const std::uint32_t* size, std::uint32_t minimum)
{
    return minimum == 0 || (buffer != nullptr && size != nullptr && *size >= minimum);
}

} // namespace ReveVad
