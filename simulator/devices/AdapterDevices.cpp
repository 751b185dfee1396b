/*
 * Answers ioctls on the nodes that belong to adapters, which deviceIoctl() passes on by the kind
 * of the key. A controller's generic node turns SG_IO into a controller command and sends other
 * requests back through deviceIoctl() under the controller kind. A plain drive's SCSI commands run
 * on its own device description, with its blocks kept in the runtime state.
 */
#include "simulator/devices/AdapterDevices.h"

#include <cerrno>

#include <scsi/scsi.h>
#include <scsi/sg.h>

#include "simulator/devices/adapters/AdapterView.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/adapters/CsmiControlNode.h"
#include "simulator/faults/DeviceFaults.h"
#include "simulator/devices/EndDeviceEmulator.h"
#include "simulator/devices/ScsiGenericIo.h"

namespace Simulator {

namespace {

int controllerNodeIoctl(DeviceContext& context, const DeviceKey& key, unsigned long request, void* argument)
{
    if (request != SG_IO) {
        // The changed kind is what ends the round trip: with the old one deviceIoctl() would come
        // straight back here.
        DeviceKey controller = key;
        controller.kind = DeviceKey::Kind::controller;
        return deviceIoctl(context, controller, request, argument);
    }
    bool timedOut = false;
    // The fault lookup given here finds none, because execute() applies the controller's faults
    // itself and they would otherwise take effect twice.
    const int result = answerScsiGeneric(
        *static_cast<sg_io_hdr*>(argument), [](std::uint8_t) { return std::optional<FaultDescription>(); },
        [&](const ScsiCommand& command) {
            ControllerRequest sent;
            sent.cdb = command.cdb;
            sent.cdbLength = command.cdbLength;
            sent.data = command.data;
            sent.length = command.length;
            sent.toDevice = command.toDevice;
            return ArrayControllerEmulator(context.store, key.controller).execute(sent, timedOut);
        });
    return timedOut ? -ETIMEDOUT : result;
}

int plainDriveIoctl(DeviceContext& context, const DeviceKey& key, unsigned long request, void* argument)
{
    const Machine& machine = context.store.machine();
    if (key.adapter >= machine.hostAdapters.size() || key.drive >= machine.hostAdapters[key.adapter].drives.size())
        return -ENXIO;
    const PlainDriveDescription& drive = machine.hostAdapters[key.adapter].drives[key.drive];
    const EndDeviceDescription& device = drive.device;
    if (context.runtime.vanishedDevices.count(device.name) != 0)
        return -ENXIO;
    if (request == SG_IO)
        return answerScsiGeneric(
            *static_cast<sg_io_hdr*>(argument), [&](std::uint8_t opcode) { return faultForDevice(machine, device.name, opcode); },
            [&](const ScsiCommand& command) {
                bool written = false;
                // The blocks are keyed by device name, so the disk node and the generic node of
                // one drive see the same data.
                return EndDeviceEmulator(device, context.runtime.deviceBlocks[device.name]).execute(command, written);
            });
    if (request == SCSI_IOCTL_GET_IDLUN) {
        const unsigned host = plainHostNumber(machine, key.adapter);
        auto* words = static_cast<std::uint32_t*>(argument);
        // Target 10 on host 3 with LUN and channel 0 packs to 0x0300000A. The host is cut to 8
        // bits here; words[1] carries it whole, plus one.
        words[0] = (drive.target & 0xFF) | (drive.lun & 0xFF) << 8 | (drive.channel & 0xFF) << 16 | (host & 0xFF) << 24;
        words[1] = host + 1;
        return 0;
    }
    // Plain drives have no partitions here, hence the start of 0.
    if (!key.generic && device.isDisk())
        return blockDeviceIoctl(0, device.sizeBytes / BLOCK_BYTES, request, argument);
    return -ENOTTY;
}

} // namespace

// A null argument can arrive with the two requests deviceIoctl() lets through; the two handlers
// above compare the request before they read the argument.
int adapterIoctl(DeviceContext& context, const DeviceKey& key, unsigned long request, void* argument)
{
    switch (key.kind) {
    case DeviceKey::Kind::controllerNode:
        return controllerNodeIoctl(context, key, request, argument);
    case DeviceKey::Kind::plainDrive:
        return plainDriveIoctl(context, key, request, argument);
    case DeviceKey::Kind::csmiNode:
        return CsmiControlNode(context, key.adapter).ioctl(request, argument);
    default:
        return -ENOTTY;
    }
}

} // namespace Simulator
