#include "diagnostics/EnclosureModuleStatusNames.h"

#include "interface/StorageEnclosureDiagnosticNames.h"

#include <array>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::StorageEnclosure;

constexpr std::uint8_t STATUS_BITS = 0x03;

using StatusNames = std::array<const char*, STATUS_BITS + 1>;

constexpr StatusNames FAN_MODULE_NAMES{Names::ATTR_VALUE_FAN_MODULE_STATUS_OK, Names::ATTR_VALUE_FAN_MODULE_STATUS_DEGRADED,
                                       Names::ATTR_VALUE_FAN_MODULE_STATUS_FAILED, Names::ATTR_VALUE_FAN_MODULE_STATUS_MISSING};
constexpr StatusNames POWER_SUPPLY_NAMES{
    Names::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_OK, Names::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_DEGRADED,
    Names::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_FAILED, Names::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_MISSING};

} // namespace

const char* fanModuleStatusName(std::uint8_t status)
{
    return FAN_MODULE_NAMES[status & STATUS_BITS];
}

const char* powerSupplyModuleStatusName(std::uint8_t status)
{
    return POWER_SUPPLY_NAMES[status & STATUS_BITS];
}

} // namespace Diagnostics
