#pragma once

#include <optional>

#include "simulator/machine/AdapterDescription.h"
#include "simulator/machine/RuntimeState.h"
#include "simulator/devices/ScsiTarget.h"

namespace Simulator {

// The emulated device of an end-device description, as it answers SCSI commands on whatever
// path reaches it (SCSI generic, SSP passthrough, a Fibre Channel port):
// - every kind: INQUIRY (standard data and the pages 0x00, 0x80, 0x83; a SAS device also lists
//   and answers 0x86), TEST UNIT READY, REQUEST SENSE;
// - a disk: READ CAPACITY and READ/WRITE over its blocks; a SATA disk sits behind a SCSI/ATA
//   translation and answers ATA PASS-THROUGH (12) and (16) with IDENTIFY DEVICE, SMART READ
//   DATA and SMART RETURN STATUS (other ATA commands are aborted), with the ATA registers in
//   descriptor sense data when the CDB asks for them;
// - an enclosure processor: RECEIVE DIAGNOSTIC RESULTS pages 0x00, 0x01 (configuration, one
//   array-device-slot element per bay) and 0x02 (status), SEND DIAGNOSTIC;
// - a tape drive: READ BLOCK LIMITS, REWIND, MODE SENSE (6);
// - a CD-ROM drive: no disc.
class EndDeviceEmulator {
public:
    EndDeviceEmulator(const EndDeviceDescription& device, BlockStore& blocks);

    // `written` is set when a write changed the blocks.
    CommandOutcome execute(const ScsiCommand& command, bool& written) const;
    ScsiIdentity identity() const;
    // The 512 bytes of the ATA IDENTIFY DEVICE data of a SATA disk.
    std::string identifyDeviceData() const;

private:
    CommandOutcome vitalProductPage(const ScsiCommand& command) const;
    CommandOutcome ataPassThrough(const ScsiCommand& command) const;
    CommandOutcome enclosureCommand(const ScsiCommand& command) const;
    CommandOutcome tapeCommand(const ScsiCommand& command) const;

    const EndDeviceDescription& m_device;
    BlockStore& m_blocks;
};

// One command to an adapter's end device, at LUN 0 or at another LUN (which no end device
// has), meeting the machine's faults for the device; its blocks are the running state's.
// Nothing when a time-out fault swallowed the command.
std::optional<CommandOutcome> runEndDeviceCommand(const Machine& machine, RuntimeState& runtime, const EndDeviceDescription& device,
                                                  const ScsiCommand& command, bool otherLun);

} // namespace Simulator
