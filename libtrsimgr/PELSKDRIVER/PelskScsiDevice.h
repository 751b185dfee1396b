#pragma once

#include <cstdint>
#include <string>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/PELSKDRIVER/PelskProperties.h"

// Sends SCSI requests to one LUN of one remote port through the vendor library's
// TRSFC_SendScsiCommand, on the adapter of its port property. Made for one request.
class PelskScsiDevice : public ScsiDevice {
public:
    PelskScsiDevice(Kernel::Fibre::SendScsiCommandEntry send, const PelskDriver::HbaProperty* adapterPort,
                    const Kernel::Fibre::WorldWideName& target, std::uint32_t lunHigh, std::uint32_t lunLow);

    // The request to the target: 0 when the library delivered it (the SCSI status and sense data
    // tell the rest), 0x8000000C for an underrun, 0x8000000D for an overrun, 0x80000006 when the
    // library timed the command out, now or at an earlier request to the same LUN of the port
    // (it is then not sent again and the request is left as it was), 0x80000009 for any other
    // library failure, 0x80000005 for a CDB the command block cannot hold. The data length
    // comes back as the smaller of the buffer's and the count transferred.
    std::uint32_t funcControlObjInfo(std::uint32_t directionCode, ReveVad::REVEVAD_SCSI_REQUEST* request,
                                     ReveVad::REVEVAD_SCSI_REQUEST*) override;
    // Fills nothing; 0.
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO*, std::uint32_t*) override;

private:
    // Sends the request through the library; the result as funcControlObjInfo gives it.
    std::uint32_t send(std::uint32_t directionCode, ReveVad::REVEVAD_SCSI_REQUEST& request);
    std::string unitName() const;

    Kernel::Fibre::SendScsiCommandEntry m_send;
    const PelskDriver::HbaProperty* m_adapterPort;
    Kernel::Fibre::WorldWideName m_target;
    std::uint32_t m_lun[2];
};
