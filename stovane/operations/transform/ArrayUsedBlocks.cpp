#include "operations/transform/ArrayUsedBlocks.h"

#include "common/NumberParsing.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"

namespace Operations {

std::uint64_t arrayUsedBlocksPerDrive(const Common::shared_ptr<Core::Device>& array)
{
    namespace Names = Interface::StorageMod::LogicalDrive;
    std::uint64_t offset = 0;
    std::uint64_t blocks = 0;
    for (const auto& drive : logicalDrivesBelow(array)) {
        const auto driveOffset = Common::toNumber<unsigned long long>(drive->GetValueFor(Names::ATTR_NAME_DATA_OFFSET));
        if (offset <= driveOffset) {
            offset = driveOffset;
            blocks = Common::toNumber<unsigned long long>(drive->GetValueFor(Names::ATTR_NAME_BLOCKS_PER_DRIVE));
        }
    }
    return offset + blocks;
}

}  // namespace Operations
