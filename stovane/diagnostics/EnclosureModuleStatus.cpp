#include "diagnostics/EnclosureModuleStatus.h"

#include "interface/DriveBoxDumpNames.h"

namespace Operations {

namespace {

namespace Names = Interface::DiagnosticMod::StorageEnclosure;

constexpr std::uint8_t STATE_BITS = 0x03;

constexpr const char* FAN_STATES[] = {Names::ATTR_VALUE_FAN_MODULE_STATUS_OK, Names::ATTR_VALUE_FAN_MODULE_STATUS_DEGRADED,
                                      Names::ATTR_VALUE_FAN_MODULE_STATUS_FAILED,
                                      Names::ATTR_VALUE_FAN_MODULE_STATUS_MISSING};
constexpr const char* POWER_SUPPLY_STATES[] = {
    Names::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_OK, Names::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_DEGRADED,
    Names::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_FAILED, Names::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_MISSING};

} // namespace

const char* fanModuleStatusName(std::uint8_t status)
{
    return FAN_STATES[status & STATE_BITS];
}

const char* powerSupplyModuleStatusName(std::uint8_t status)
{
    return POWER_SUPPLY_STATES[status & STATE_BITS];
}

} // namespace Operations
