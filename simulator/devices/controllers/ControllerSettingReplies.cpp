/*
 * Copies a controller's configured settings into two kinds of reply record, turning setting names
 * into the numeric codes the records carry. The type of the reply picks the overload. A name that
 * matches none of the known ones becomes code 0 and raises no error.
 */
#include "simulator/devices/controllers/ControllerSettingReplies.h"

#include "simulator/devices/ByteFields.h"
#include "simulator/machine/ControllerSettingsFields.h"

#include <algorithm>
#include <iterator>

namespace Simulator {

namespace {

constexpr std::uint8_t NARROW_TRANSFER = 1;
constexpr std::uint8_t SLAMMING_ON = 0x01;
// bNVRAMLoadStatus.
constexpr std::uint8_t NVRAM_CHECKSUM_ERROR = 0x40;
constexpr std::uint8_t NVRAM_LOAD_FAILED = 0x01;

std::uint8_t pathSelectionCode(const std::string& method)
{
    // The code is the method's position in the table, so reordering the table changes what is
    // reported. An unknown method shares code 0 with the first entry.
    const auto found = std::find(std::begin(PATH_SELECTION_METHODS), std::end(PATH_SELECTION_METHODS), method);
    return static_cast<std::uint8_t>(found == std::end(PATH_SELECTION_METHODS) ? 0 : found - std::begin(PATH_SELECTION_METHODS));
}

} // namespace

void describeSettings(CONTROLLER_PARAMETERS& reply, const ControllerDescription& controller)
{
    const ControllerSettings& settings = controller.settings;
    reply.bForcedTransferMode = static_cast<std::uint8_t>(settings.forcedTransferMode);
    reply.bForcedTransferWidth = settings.forcedTransferWidth == "narrow" ? NARROW_TRANSFER : 0;
    // Merged with OR, since only this one bit of the byte belongs to the setting.
    reply.bAutomaticDriveSlamming |= settings.automaticDriveSlamming ? SLAMMING_ON : 0;
    reply.bDevicePathSelectionMethod = pathSelectionCode(settings.pathSelection);
    Bytes::putText(reply.sPEMBAPassword, settings.utilityPassword, '\0');
}

void describeSettings(CACHE_CONFIG_STATUS& reply, const ControllerDescription& controller)
{
    const std::string& load = controller.settings.nvramLoad;
    reply.bNVRAMLoadStatus = load == "checksum error" ? NVRAM_CHECKSUM_ERROR : load == "failed" ? NVRAM_LOAD_FAILED : 0;
}

} // namespace Simulator
