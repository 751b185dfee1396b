/*
 * Carries the predictive spare bit of a raw controller parameter record into the controller's
 * spare activation setting, after checking that the controller supports it. The record must reach
 * at least through the flags byte, since no length is passed.
 */
#include "simulator/devices/controllers/SpareActivationCommands.h"
#include "simulator/machine/SpareActivationField.h"

#include <cstddef>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/machine/SpareActivationField.h"

namespace Simulator {

namespace {

constexpr std::size_t DRIVE_CONFIGURATION_FLAGS = offsetof(CONTROLLER_PARAMETERS, bDriveConfigurationFlags);
constexpr std::uint8_t PREDICTIVE_SPARE_REBUILD = 0x80;

} // namespace

bool applySpareActivation(ControllerDescription& controller, const std::uint8_t* record)
{
    const bool predictive = (record[DRIVE_CONFIGURATION_FLAGS] & PREDICTIVE_SPARE_REBUILD) != 0;
    if (predictive && !controller.health.has("predictiveSpareRebuild"))
        return false;
    // Written only when the mode differs, so a matching request leaves the stored setting exactly
    // as it was.
    if (predictiveSpareActivation(controller) != predictive)
        controller.spareActivation = predictive ? SPARES_ON_PREDICTIVE_FAILURE : SPARES_ON_FAILURE;
    return true;
}

} // namespace Simulator
