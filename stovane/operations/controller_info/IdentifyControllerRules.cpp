#include "operations/controller_info/IdentifyControllerRules.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "commands/DriveMapTemplates.h"

namespace Operations {

namespace {

using PresentDriveMap = PhysicalDriveDriveMapTemplate3<CommandBuffer, 18u, 4u, 54u, 16u, 162u, 2u>;
using ExternalDriveMap = PhysicalDriveDriveMapTemplate3<CommandBuffer, 22u, 4u, 70u, 16u, 164u, 2u>;

} // namespace

std::uint16_t physicalDriveCount(TOLKDevice& device, const CommandBuffer& identify)
{
    const PresentDriveMap present(device, identify);
    const ExternalDriveMap external(device, identify);
    std::vector<std::uint8_t> combined = present.bytes();
    const std::size_t shared = std::min(combined.size(), external.bytes().size());
    for (std::size_t i = 0; i < shared; ++i)
        combined[i] |= external.bytes()[i];
    std::size_t count = 0;
    for (std::uint8_t byte : combined)
        count += std::bitset<8>(byte).count();
    return static_cast<std::uint16_t>(count);
}

} // namespace Operations
