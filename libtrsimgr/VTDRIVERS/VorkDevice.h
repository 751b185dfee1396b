#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/VTDRIVERS/OpenVorkFd.h"
#include "platform/kernel/VorkDriverInterface.h"

// The LUN address of an array controller itself.
inline constexpr std::uint8_t HOST_CTRL_LUN_ADDR[8] = {};

// Carries SCSI requests to one unit of one array controller as passthrough ioctls of the
// controller's driver: the unit's 8-byte LUN address, the controller index that names the
// node, and which node the controller is reached through (its SCSI generic node, the
// SCSI-attached driver's per-controller node, the software-RAID node, else the classic block
// driver's node). It is closed after construction: open() keeps the node open for every
// request until close(); while closed, each request opens and closes the node itself.
class VorkDevice : public ScsiDevice {
public:
    VorkDevice(std::uint32_t ctrlIndex, const std::uint8_t* lunAddress, bool sgNode, bool controllerNode,
               bool softwareRaid);
    // A unit's device for one request: it reaches the unit through `controller`'s node and,
    // when it reaches it the same way, shares what `controller` remembers of that node.
    VorkDevice(const VorkDevice& controller, const std::uint8_t* lunAddress, bool sgNode, bool controllerNode,
               bool softwareRaid);
    ~VorkDevice() override;
    VorkDevice(const VorkDevice&) = delete;
    VorkDevice& operator=(const VorkDevice&) = delete;

    // 0 when already open or when the node opened; 0x80000009 otherwise.
    std::uint32_t open();
    // Always 0.
    std::uint32_t close();

    // Sends one request (direction in bits 0-1 of `flags`, 1 from the device, 2 to it, 3 no
    // data; bits 0x10 or 0x40 make it a message): 0 when the driver took it, whatever the
    // SCSI and command status it carries back; 0x80000006 when the command timed out, now or
    // at an earlier request to the same unit (it is then not sent again); 0x80000009 when it
    // was not sent (no direction, a command block of more than 16 bytes, no node, or the
    // driver refused it). The request keeps its status fields when it fails. The second
    // request is not used.
    std::uint32_t funcControlObjInfo(std::uint32_t flags, ReveVad::REVEVAD_SCSI_REQUEST* request,
                                     ReveVad::REVEVAD_SCSI_REQUEST* second) override;
    // Zeroes the three bytes; 0.
    std::uint32_t funcGetObjInfo(std::int32_t code, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* out,
                                 std::uint32_t* size) override;

    const std::uint32_t ctrlIndex;

protected:
    std::uint8_t lunAddress[8];

private:
    // The controller's node: the one the last request opened, opened again, else the one the
    // controller's opener finds. So a request probes the controller's entry and node names
    // only when the node it had no longer opens.
    OpenVorkFd* openNode();
    std::uint32_t send(int descriptor, ReveVad::REVEVAD_SCSI_REQUEST& request,
                       Kernel::Vork::BigPassthroughCommand& record);
    std::string unitName() const;

    // Guards the open node, so that a close never takes it from under a request.
    std::mutex m_mutex;
    // The node a request opened last, for the next request of this device or of the units'
    // devices that share it.
    struct RememberedNode {
        std::mutex mutex;
        std::string path;
        int flags = 0;
    };

    OpenVorkFd* m_open;
    std::shared_ptr<RememberedNode> m_remembered;
    const bool m_sgNode;
    const bool m_controllerNode;
    const bool m_softwareRaid;
};

// Sends one passthrough record on the controller node's descriptor: the big form for data of
// 65,536 bytes or more, else the small form (16-bit length), each first in the layout of this
// process's pointer width (the 64-bit one here) and, only when the driver refuses that, in the
// other layout, which is skipped when the buffer's address does not fit it and after a time-out
// (errno ETIMEDOUT). The result of the last ioctl tried (0 success, negative failure, errno
// telling why); the status fields and the length come back into the record only on success.
int passthru_ioctl(int descriptor, Kernel::Vork::BigPassthroughCommand* record);
