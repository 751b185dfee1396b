#pragma once

#include <cstdint>
#include <vector>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

// One planned logical drive of an array: its number and device, its blocks per drive, and
// its data offset and alignment (in bytes) as the device tree showed them and as planned.
struct VirtualLogicalDrive {
    Common::shared_ptr<Core::Device> device;
    std::uint16_t number = 0;
    std::uint64_t blocksPerDrive = 0;
    std::uint64_t configuredDataOffset = 0;
    std::uint64_t dataOffset = 0;
    std::uint32_t configuredAlignmentSize = 0;
    std::uint32_t alignmentSize = 0;

    bool isModified() const { return dataOffset != configuredDataOffset || alignmentSize != configuredAlignmentSize; }
};

// The planned layout of one array's logical drives, built from the device tree: each logical
// drive below the array in ascending data-offset order. Nothing reaches the controller until
// the plan is committed.
class VirtualArray {
public:
    explicit VirtualArray(const Common::shared_ptr<Core::Device>& array);

    // Lays the drives out again from block 0 in plan order: each data offset becomes the end
    // of the drive before, rounded up to a multiple of the larger of the drive's alignment and
    // the array's, which the drive then keeps as its alignment. An alignment under one block
    // counts as one block. Sends nothing.
    void alignLogicalDrives();

    // Refuses a plan whose drives do not fit the array (unless the fit check is skipped) with
    // a plain failure, sending nothing; otherwise, for each changed drive in plan order, reads
    // its configuration and status and writes the configuration back with the planned data
    // offset and alignment. The result is the first failing command's, and the drives written
    // before it stay written.
    Core::OperationReturn commit(bool skipFitCheck);

    const std::vector<VirtualLogicalDrive>& logicalDrives() const { return m_logicalDrives; }

private:
    bool fits() const;
    Core::OperationReturn rewrite(const VirtualLogicalDrive& drive);

    Common::shared_ptr<Core::Device> m_arrayDevice;
    std::uint32_t m_alignmentSize = 0;
    std::uint64_t m_totalBlocksPerDrive = 0;
    std::vector<VirtualLogicalDrive> m_logicalDrives;
};

// Hands out the plan of an array: the one stored for it, else a new one built from the
// device tree and stored until it is released, so that the next request builds afresh.
class VirtualArrayFactory {
public:
    // Empty for a device without a unique id.
    static Common::shared_ptr<VirtualArray> getVirtualArray(const Common::shared_ptr<Core::Device>& array);
    static void releaseVirtualArray(const Common::shared_ptr<VirtualArray>& plan);
};
