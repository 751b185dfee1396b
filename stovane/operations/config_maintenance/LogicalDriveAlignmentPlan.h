#pragma once

#include <cstdint>
#include <vector>

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "schema/Array.h"

namespace Operations {

// The layout of one array's logical drives planned for re-alignment, built from the device
// tree: each logical drive below the array with its number, data offset, blocks per drive
// and alignment, in ascending data-offset order. Nothing reaches the controller until the
// plan is committed; a plan serves one run and is built afresh for the next.
class LogicalDriveAlignmentPlan {
public:
    struct PlannedDrive {
        Common::shared_ptr<Core::Device> device;
        std::uint16_t number = 0;
        std::uint64_t blocksPerDrive = 0;
        std::uint64_t configuredOffset = 0;
        std::uint64_t offset = 0;
        // In bytes, as the device tree gives them.
        std::uint32_t configuredAlignment = 0;
        std::uint32_t alignment = 0;

        bool isModified() const { return offset != configuredOffset || alignment != configuredAlignment; }
    };

    explicit LogicalDriveAlignmentPlan(Schema::Array& array);

    // Lays the drives out again from block 0 in plan order: each data offset becomes the end
    // of the drive before, rounded up to a multiple of the larger of the drive's alignment and
    // the array's, which the drive then keeps as its alignment. An alignment under one block
    // counts as one block. Sends nothing.
    void alignLogicalDrives();

    // Refuses a plan whose drives do not fit the array with a plain failure, sending nothing;
    // otherwise, for each changed drive in plan order, reads its configuration and status and
    // writes the configuration back with the planned data offset and alignment. The result is
    // the first failing command's, and the drives written before it stay written.
    Core::OperationReturn commit();

    const std::vector<PlannedDrive>& drives() const { return m_drives; }

private:
    bool fits() const;
    Core::OperationReturn rewrite(const PlannedDrive& drive);

    Schema::Array& m_array;
    std::uint32_t m_arrayAlignment = 0;
    std::uint64_t m_totalBlocksPerDrive = 0;
    std::vector<PlannedDrive> m_drives;
};

}  // namespace Operations
