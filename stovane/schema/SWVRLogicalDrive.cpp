#include "schema/SWVRLogicalDrive.h"

#include <cstring>

#include "common/NumberParsing.h"
#include "interface/StorageModNames.h"

namespace {

constexpr char HEADER_SIGNATURE[] = "HBlk";
// The dead signature with its terminating zero byte.
constexpr char DEAD_HEADER_SIGNATURE[] = "DBlk";
constexpr std::size_t SIGNATURE_SIZE = 4;

constexpr std::uint32_t CYLINDER_BLOCKS = 255 * 63;
constexpr std::uint32_t NT_CAPACITY_MASK = ~std::uint32_t{2047};
constexpr std::array<std::uint32_t, 6> DIVISORS{64, 128, 256, 512, 16, 32};

constexpr std::uint32_t FIXED_HEADER_BLOCKS[] = {1, 2};

bool isHeader(const CommandBuffer& bytes)
{
    return bytes.size() >= SIGNATURE_SIZE && std::memcmp(bytes.data(), HEADER_SIGNATURE, SIGNATURE_SIZE) == 0;
}

}  // namespace

SWVRLogicalDrive::SWVRLogicalDrive(const Core::Device* drive, Schema::LogicalDriveBlockAccess* access)
    : m_drive(drive)
    , m_access(access)
{
}

std::uint32_t SWVRLogicalDrive::useableBlocks() const
{
    if (m_drive == nullptr) {
        return 0;
    }
    return Common::toNumber<std::uint32_t>(m_drive->GetValueFor(Interface::StorageMod::LogicalDrive::ATTR_NAME_USEABLE_BLOCKS));
}

std::uint32_t SWVRLogicalDrive::getWin2KDiskCapacity() const
{
    return useableBlocks() / CYLINDER_BLOCKS * CYLINDER_BLOCKS;
}

std::uint32_t SWVRLogicalDrive::getNTDiskCapacity() const
{
    return useableBlocks() & NT_CAPACITY_MASK;
}

std::uint32_t SWVRLogicalDrive::getMetadataExtent(std::uint32_t capacity, std::uint32_t divisor)
{
    return ((capacity / divisor) + 38) / 39 * 4 + 128;
}

std::uint32_t SWVRLogicalDrive::getCandidateBlock(std::uint32_t capacity, std::uint32_t index)
{
    if (index >= DIVISORS.size()) {
        return 0;
    }
    const std::uint32_t extent = getMetadataExtent(capacity, DIVISORS[index]);
    return extent >= capacity ? 0 : extent / 2 + 1;
}

bool SWVRLogicalDrive::hasHeaderAt(std::uint32_t block)
{
    CommandBuffer bytes;
    return m_access != nullptr && m_access->readBlock(block, bytes) && isHeader(bytes);
}

bool SWVRLogicalDrive::findFixedHeaders(HeaderLocations& locations)
{
    bool found = false;
    for (std::size_t entry = 0; entry < std::size(FIXED_HEADER_BLOCKS); ++entry) {
        if (hasHeaderAt(FIXED_HEADER_BLOCKS[entry])) {
            locations[entry] = FIXED_HEADER_BLOCKS[entry];
            found = true;
        }
    }
    return found;
}

bool SWVRLogicalDrive::findComputedHeaders(HeaderLocations& locations)
{
    for (const std::uint32_t capacity : {getWin2KDiskCapacity(), getNTDiskCapacity()}) {
        for (std::uint32_t index = 0;; ++index) {
            const std::uint32_t candidate = getCandidateBlock(capacity, index);
            if (candidate == 0) {
                break;
            }
            if (hasHeaderAt(candidate) || hasHeaderAt(candidate + 1)) {
                locations[2] = candidate;
                locations[3] = candidate + 1;
                return true;
            }
        }
    }
    return false;
}

bool SWVRLogicalDrive::findHeaders(HeaderLocations& locations)
{
    return findFixedHeaders(locations) || findComputedHeaders(locations);
}

void SWVRLogicalDrive::invalidateHeaderAt(std::uint32_t block)
{
    CommandBuffer header;
    if (block == 0 || m_access == nullptr || !m_access->readBlock(block, header) || !isHeader(header)) {
        return;
    }
    CommandBuffer changed = header;
    std::memcpy(changed.data(), DEAD_HEADER_SIGNATURE, sizeof DEAD_HEADER_SIGNATURE);
    m_access->rewriteBlock(block, header, changed);
}

void SWVRLogicalDrive::clearMetadata()
{
    HeaderLocations locations{};
    if (!findHeaders(locations)) {
        return;
    }
    for (const std::uint32_t block : locations) {
        invalidateHeaderAt(block);
    }
}
