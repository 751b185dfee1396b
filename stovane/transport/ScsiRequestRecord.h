#pragma once

#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "transport/ScsiRequest.h"

#include <cstdint>

// Packing of a SCSI request into the information manager's SCSI control record, shared by
// every device that sends SCSI commands.
namespace ScsiRequestRecord {

// The record for the request, carrying the given command block in place of the request's.
ReveVad::REVEVAD_SCSI_REQUEST pack(const ScsiRequest& request, const std::uint8_t* cdb, std::uint8_t cdbLength);

// The record for the request with its own command block.
ReveVad::REVEVAD_SCSI_REQUEST pack(const ScsiRequest& request);

// Copies the reply's status fields, returned sense length and the data length the library gave
// back (the bytes that came, on the paths that count them; no more than asked) back; true when
// the SCSI status is good.
bool copyReply(const ReveVad::REVEVAD_SCSI_REQUEST& record, ScsiRequest& request);

// Request direction 0 -> data from the device, 2 -> data to the device, any other -> no data.
std::uint32_t plainDirection(std::uint32_t requestDirection);

} // namespace ScsiRequestRecord
