#pragma once

#include <cstdint>

#include <sys/types.h>

#include "simulator/machine/FileTree.h"
#include "simulator/machine/MachineStore.h"
#include "simulator/machine/RuntimeState.h"

namespace Simulator {

// What an emulated device node works on: the machine file and the running state.
struct DeviceContext {
    MachineStore& store;
    RuntimeState& runtime;
};

// One ioctl on a node of the device `key`: 0, or the negated errno the kernel would give;
// a request the device does not know gives -ENOTTY.
int deviceIoctl(DeviceContext& context, const DeviceKey& key, unsigned long request, void* argument);

// Reads or writes bytes of a disk node (a logical drive or a removable medium, whole or
// one partition) at an offset; the count moved, or the negated errno.
ssize_t deviceTransfer(DeviceContext& context, const DeviceKey& key, std::uint64_t offset, void* buffer,
                       std::size_t count, bool write);
// The block-device ioctls (BLKGETSIZE64, BLKGETSIZE, BLKSSZGET, HDIO_GETGEO) of a node whose
// blocks are `blocks` blocks from block `start` of its disk; other requests give -ENOTTY.
int blockDeviceIoctl(std::uint64_t start, std::uint64_t blocks, unsigned long request, void* argument);
// The size in bytes of a disk node, 0 for other devices.
std::uint64_t deviceSize(DeviceContext& context, const DeviceKey& key);

} // namespace Simulator
