#pragma once

#include <cstdint>

#include "libtrsimgr/DATA/ManageableDevice.h"

// Sends legacy array-controller commands through a device that only executes SCSI requests:
// each command travels wrapped in a 10-byte SCSI command, as the array controllers carry
// them. The carrier is not owned.
class ScsiDeviceToTolkDeviceAdapter : public TolkDevice {
public:
    explicit ScsiDeviceToTolkDeviceAdapter(ScsiDevice* carrier) : m_carrier(carrier) {}

    // The result of the SCSI sending; its status fields are copied back into `in` whatever
    // it returned. 0x80000004 without a carrier, `in` untouched. `out` is not used.
    std::uint32_t funcControlObjInfo(std::uint32_t operation, ReveVad::REVEVAD_TOLK_REQUEST* in,
                                     ReveVad::REVEVAD_TOLK_REQUEST* out) override;

private:
    ScsiDevice* m_carrier;
};
