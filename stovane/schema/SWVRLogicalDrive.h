#pragma once

#include <array>
#include <cstdint>

#include "core/Device.h"
#include "schema/LogicalDriveBlockAccess.h"

// Header blocks that host software-RAID wrote into a logical drive (signature "HBlk"),
// looked for at blocks 1 and 2 and at positions computed from the drive's capacity, and
// invalidated by turning the signature into "DBlk".
class SWVRLogicalDrive {
public:
    // Block numbers of found headers: entries 0 and 1 for blocks 1 and 2, entries 2 and 3 for
    // a computed candidate and the block after it; 0 for none.
    using HeaderLocations = std::array<std::uint32_t, 4>;

    // Works on the drive through its block access; neither is owned.
    SWVRLogicalDrive(const Core::Device* drive, Schema::LogicalDriveBlockAccess* access);

    // The useable blocks cut down to whole cylinders of 255 heads of 63 sectors.
    std::uint32_t getWin2KDiskCapacity() const;
    // The useable blocks cut down to a multiple of 2048.
    std::uint32_t getNTDiskCapacity() const;
    static std::uint32_t getMetadataExtent(std::uint32_t capacity, std::uint32_t divisor);
    // The candidate header block for the capacity and divisor index; 0 for none.
    static std::uint32_t getCandidateBlock(std::uint32_t capacity, std::uint32_t index);

    bool hasHeaderAt(std::uint32_t block);
    bool findFixedHeaders(HeaderLocations& locations);
    bool findComputedHeaders(HeaderLocations& locations);
    bool findHeaders(HeaderLocations& locations);
    // Rewrites the block with "DBlk" and a zero byte when it still holds a header.
    void invalidateHeaderAt(std::uint32_t block);
    // Finds the headers and invalidates each of them. Nothing is reported.
    void clearMetadata();

private:
    std::uint32_t useableBlocks() const;

    const Core::Device* m_drive;
    Schema::LogicalDriveBlockAccess* m_access;
};
