/*
 * Turns a physical drive into its monitoring-statistics number, letting the SAS feature filter
 * judge the owning controller.
 */
#include "operations/config_maintenance/MNPDriveNumber.h"

#include "operations/framework/SharedFilters.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

constexpr std::uint16_t LEGACY_DRIVE_NUMBER_BASE = 128;

} // namespace

std::uint16_t mnpDriveNumber(const Schema::PhysicalDrive& drive)
{
    FilterSASControllerFeatures sas;
    if (sas.Apply(Schema::findOwningController(drive.GetParent())).m_available)
        return drive.getDeviceNumber();
    // Device number 5 becomes 133; the cast narrows the int sum to 16 bits.
    return static_cast<std::uint16_t>(drive.getDeviceNumber() + LEGACY_DRIVE_NUMBER_BASE);
}

} // namespace Operations
