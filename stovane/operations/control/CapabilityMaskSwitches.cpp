#include "operations/control/CapabilityMaskSwitches.h"

#include "interface/GlobalCapabilityMask.h"
#include "interface/StorageModNames.h"

namespace Operations {

namespace {

using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;
namespace Root = Interface::StorageMod::ModRoot;

const std::array<CapabilityMaskSwitch, CAPABILITY_MASK_SWITCH_COUNT> SWITCHES = {{
    {"ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL", "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_DISABLE", &Mask::m_EnableExperimental},
    {"ATTR_NAME_CAPABILITY_MASK_ZAM", "ATTR_VALUE_CAPABILITY_MASK_ZAM_ENABLE", "ATTR_VALUE_CAPABILITY_MASK_ZAM_DISABLE",
     &Mask::m_EnableZAMMasking},
    {"ATTR_NAME_CAPABILITY_MASK_LD_ALIGNMENT", "ATTR_VALUE_CAPABILITY_MASK_LD_ALIGNMENT_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_LD_ALIGNMENT_DISABLE", &Mask::m_EnableLDAlignmentSupport},
    {"ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER", "ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_DISABLE", &Mask::m_EnableGenericControllerSupport},
    {"ATTR_NAME_CAPABILITY_MASK_OFFLINE", "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_OFFLINE_DISABLE", &Mask::m_EnableOfflineSupport},
    {"ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG", "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_ENABLE",
     "ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_DISABLE", &Mask::m_EnableTelvarDebug},
    {Root::ATTR_NAME_CAPABILITY_MASK_KOLVEN_DEBUG, Root::ATTR_VALUE_CAPABILITY_MASK_KOLVEN_DEBUG_ENABLE,
     Root::ATTR_VALUE_CAPABILITY_MASK_KOLVEN_DEBUG_DISABLE, &Mask::m_EnableKolvenDebug},
}};

} // namespace

const std::array<CapabilityMaskSwitch, CAPABILITY_MASK_SWITCH_COUNT>& capabilityMaskSwitches()
{
    return SWITCHES;
}

const CapabilityMaskSwitch* capabilityMaskSwitchNamed(const Common::string& argumentName)
{
    for (const CapabilityMaskSwitch& entry : SWITCHES) {
        if (argumentName == entry.argumentName) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Operations
