#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"

// Sends one SCSI request to a SCSI generic node as one SG_IO ioctl (the node is opened
// read-write and closed again): 0 when it went through with no error reported, 0x80000006
// when the command timed out at the node, now or earlier in the command line (it is then not
// sent again), 0x80000007 when the node has no device behind it (ENXIO, ENODEV, ENOENT),
// 0x80000009 otherwise. A failed ATA PASS-THROUGH command counts as done when the
// sense data it returns shows no ATA error. The SCSI status comes back in the request, its
// command status is set to 0; its data length becomes the bytes the transfer moved (the length
// asked less the residual count), so that a reply cut short is told from a whole one; its sense
// length stays as the caller gave it.
std::uint32_t sendCmdIoctl(const std::string& node, ReveVad::ScsiRequestStruct* request);

// The ATA status register that the sense bytes of an ATA PASS-THROUGH carry (an ATA status
// return descriptor, or fixed format under ATA PASS-THROUGH INFORMATION AVAILABLE): the ATA
// device's own answer. Nothing for any other sense.
std::optional<std::uint8_t> ataStatusIn(const std::uint8_t* sense, std::size_t length);
