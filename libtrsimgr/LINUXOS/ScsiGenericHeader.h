#pragma once

#include <cstdint>

#include <scsi/sg.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

namespace OperatingSystem {

// The SG_IO header of one SCSI request: the command block, data and sense areas of the
// request, the direction (1 from the device, 2 to it, any other none) and the request's
// time-out in milliseconds.
sg_io_hdr_t scsiGenericHeader(std::uint32_t direction, const ReveVad::REVEVAD_SCSI_REQUEST& request);

} // namespace OperatingSystem
