/*
 * Holds the fixed table that ties each capability-mask argument name to its on and off texts and
 * to the live process-wide atomic behind it. Writers look a row up by name and store through its
 * pointer; publishers walk the whole table in order.
 */
#include "operations/identification/CapabilityMaskSwitches.h"

#include "interface/GlobalCapabilityMask.h"
#include "interface/StorageControlNames.h"
#include "interface/StorageModNames.h"

namespace Operations {

namespace {

using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;
namespace Root = Interface::StorageMod::ModRoot;

// The rows are const but the atomics they point to are not, so a store through value changes the
// switch for the whole process. Leaving a row out without lowering the count would still compile
// and end the table with null pointers.
const std::array<CapabilityMaskSwitch, CAPABILITY_MASK_SWITCH_COUNT> SWITCHES = {{
    {Root::ATTR_NAME_CAPABILITY_MASK_EXPERIMENTAL, Root::ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_ENABLE,
     Root::ATTR_VALUE_CAPABILITY_MASK_EXPERIMENTAL_DISABLE, &Mask::m_EnableExperimental},
    {Root::ATTR_NAME_CAPABILITY_MASK_ZAM, Root::ATTR_VALUE_CAPABILITY_MASK_ZAM_ENABLE,
     Root::ATTR_VALUE_CAPABILITY_MASK_ZAM_DISABLE, &Mask::m_EnableZAMMasking},
    {Root::ATTR_NAME_CAPABILITY_MASK_LD_ALIGNMENT, Root::ATTR_VALUE_CAPABILITY_MASK_LD_ALIGNMENT_ENABLE,
     Root::ATTR_VALUE_CAPABILITY_MASK_LD_ALIGNMENT_DISABLE, &Mask::m_EnableLDAlignmentSupport},
    {Root::ATTR_NAME_CAPABILITY_MASK_GENERIC_CONTROLLER, Root::ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_ENABLE,
     Root::ATTR_VALUE_CAPABILITY_MASK_GENERIC_CONTROLLER_DISABLE, &Mask::m_EnableGenericControllerSupport},
    {Root::ATTR_NAME_CAPABILITY_MASK_OFFLINE, Root::ATTR_VALUE_CAPABILITY_MASK_OFFLINE_ENABLE,
     Root::ATTR_VALUE_CAPABILITY_MASK_OFFLINE_DISABLE, &Mask::m_EnableOfflineSupport},
    {Root::ATTR_NAME_CAPABILITY_MASK_ACOUSTIC_DEBUG, Root::ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_ENABLE,
     Root::ATTR_VALUE_CAPABILITY_MASK_ACOUSTIC_DEBUG_DISABLE, &Mask::m_EnableTelvarDebug},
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
        // Names match on the whole text. The address handed out points into the static table, so
        // callers must not free it.
        if (argumentName == entry.argumentName) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Operations
