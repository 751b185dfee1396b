#include "operations/creation/WriteConfigureUnusedSpace.h"

#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/ConfigurationFilters.h"
#include "operations/creation/CreationSupport.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

using namespace Creation;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace Drive = Interface::StorageMod::LogicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;

constexpr const char* CREATE_LOGICAL_DRIVE = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;

class FilterWriteConfigureUnusedSpace : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (device && device->HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE)) {
            return result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
        }
        FilterIsDataLogicalDevice dataDevice(false);
        FilterConfigureUnusedSpace unusedSpace;
        if (applySharedFilter(dataDevice, device, result)) {
            applySharedFilter(unusedSpace, device, result);
        }
        return result;
    }
};

// The choices of one new logical drive, read from the creation's capability tree.
struct Choices {
    Common::string raid;
    Common::string parityGroups;
    Common::string stripeSize;
    Common::string sectors;
    Common::string blocks;
    bool hasParityGroups = false;
};

enum class Walk { CHOSEN, UNKNOWN_LEVEL, INCOMPLETE };

CapabilityPtr chooseLevel(const CapabilityPtr& raidClass, const Common::string& requested)
{
    if (requested.empty() || requested == RAID_ANY) {
        return defaultChild(raidClass);
    }
    for (auto level = raidClass->BeginCapability(); level != raidClass->EndCapability(); ++level) {
        if ((*level)->GetValueFor(Drive::ATTR_NAME_RAID) == requested) {
            return *level;
        }
    }
    return CapabilityPtr();
}

// The default instance of the level's first class; for the levels with parity groups the
// stripe-size class lies below the default parity-group count.
CapabilityPtr chooseStripeSize(const CapabilityPtr& level, Choices& choices)
{
    CapabilityPtr stripeClass = firstChild(level);
    if (stripeClass && stripeClass->HasAttributeAndIs(Cap::ATTR_NAME_ATTRIBUTE_NAME, Drive::ATTR_NAME_PARITY_GROUP_COUNT)) {
        const CapabilityPtr groups = defaultChild(stripeClass);
        if (!groups) {
            return groups;
        }
        choices.parityGroups = groups->GetValueFor(Drive::ATTR_NAME_PARITY_GROUP_COUNT);
        choices.hasParityGroups = true;
        stripeClass = firstChild(groups);
    }
    return defaultChild(stripeClass);
}

Walk choose(const CapabilityPtr& tree, const Common::string& requested, Choices& choices)
{
    const CapabilityPtr raidClass = findClass(tree, Drive::ATTR_NAME_RAID);
    if (!raidClass) {
        return Walk::INCOMPLETE;
    }
    const CapabilityPtr level = chooseLevel(raidClass, requested);
    if (!level) {
        return requested.empty() || requested == RAID_ANY ? Walk::INCOMPLETE : Walk::UNKNOWN_LEVEL;
    }
    const CapabilityPtr stripe = chooseStripeSize(level, choices);
    const CapabilityPtr sectors = defaultChild(firstChild(stripe));
    const CapabilityPtr size = firstChild(sectors);
    if (!size) {
        return Walk::INCOMPLETE;
    }
    choices.raid = level->GetValueFor(Drive::ATTR_NAME_RAID);
    choices.stripeSize = stripe->GetValueFor(Drive::ATTR_NAME_STRIPE_SIZE);
    choices.sectors = sectors->GetValueFor(Drive::ATTR_NAME_SECTORS);
    choices.blocks = size->GetValueFor(Cap::ATTR_NAME_MAXIMUM_VALUE);
    return Walk::CHOSEN;
}

void giveChoices(Core::DeviceOperation& create, const Choices& choices)
{
    create.SetArgument(valueArgument(Drive::ATTR_NAME_RAID, choices.raid));
    if (choices.hasParityGroups) {
        create.SetArgument(valueArgument(Drive::ATTR_NAME_PARITY_GROUP_COUNT, choices.parityGroups));
    }
    create.SetArgument(valueArgument(Drive::ATTR_NAME_STRIPE_SIZE, choices.stripeSize));
    create.SetArgument(valueArgument(Drive::ATTR_NAME_SECTORS, choices.sectors));
    create.SetArgument(valueArgument(Drive::ATTR_NAME_USEABLE_BLOCKS, choices.blocks));
    create.SetArgument(valueArgument(Drive::ATTR_NAME_ARRAY_ACCELERATOR, Drive::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED));
}

Core::OperationReturn unknownLevel()
{
    Core::OperationReturn result;
    publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Drive::ATTR_NAME_RAID, result);
    return result;
}

}  // namespace

WriteConfigureUnusedSpace::WriteConfigureUnusedSpace()
    : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE, newFilter<FilterWriteConfigureUnusedSpace>)
{
}

Common::shared_ptr<Core::Capability> WriteConfigureUnusedSpace::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    const CapabilityPtr levels = textClass(Drive::ATTR_NAME_RAID, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
    const Common::shared_ptr<Core::DeviceOperation> create = device ? device->GetOperation(CREATE_LOGICAL_DRIVE) : Common::shared_ptr<Core::DeviceOperation>();
    const CapabilityPtr offered = create ? findClass(create->GetCapability(device), Drive::ATTR_NAME_RAID) : CapabilityPtr();
    if (offered) {
        for (auto level = offered->BeginCapability(); level != offered->EndCapability(); ++level) {
            levels->PublishCapability(instanceOf((*level)->GetValueFor(Drive::ATTR_NAME_RAID), isDefault(**level)));
        }
    }
    root->PublishCapability(levels);
    return root;
}

Core::OperationReturn WriteConfigureUnusedSpace::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    const Common::string requested = GetArgumentValueFor(Drive::ATTR_NAME_RAID);
    const DevicePtr self = array.GetSharedPtr();
    const DevicePtr controller = findOwningController(self);
    Core::OperationReturn result;
    // Every pass makes one logical drive, so the controller's limit bounds the passes.
    for (std::uint32_t pass = 0; pass < maxLogicalDrives(controller) && result.IsSuccess() && array.HasOperation(CREATE_LOGICAL_DRIVE); ++pass) {
        const Common::shared_ptr<Core::DeviceOperation> create = array.GetOperation(CREATE_LOGICAL_DRIVE);
        Choices choices;
        const Walk walk = choose(create->GetCapability(self), requested, choices);
        if (walk == Walk::UNKNOWN_LEVEL) {
            return unknownLevel();
        }
        if (walk == Walk::INCOMPLETE) {
            return Core::OperationReturn(Result::ATTR_VALUE_STATUS_FAILURE);
        }
        giveChoices(*create, choices);
        result = array.PerformOperation(create);
        if (result.IsSuccess() && controller) {
            reenumerateAfterChange(*controller, result);
        }
    }
    return result;
}

}  // namespace Operations
