#include "core/CapabilityFinder.h"
#include "core/DeviceOperation.h"
#include "interface/MAVEModNames.h"

namespace Core {

namespace Names = Interface::MAVEMod::Capability;

namespace {

using CapabilityList = Common::list<Common::shared_ptr<Capability>>;

bool IsDefault(const Capability& instance)
{
    return instance.HasAttributeAndIs(Names::ATTR_NAME_DEFAULT_VALUE, Names::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

// The direct children of the class that are marked as its defaults, in child order.
CapabilityList DefaultInstances(const Common::shared_ptr<Capability>& capabilityClass)
{
    CapabilityFinder finder(capabilityClass);
    finder.AddCriterion(Attribute(Names::ATTR_NAME_DEFAULT_VALUE, AttributeValue(Names::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
    CapabilityList defaults;
    finder.pFindImpl(defaults);
    return defaults;
}

DeviceOperation::Argument MakeArgument(DeviceOperation::EnAction action, const Common::string& name,
                                       const Capability& instance)
{
    return DeviceOperation::Argument(action, Attribute(name, AttributeValue(instance.GetValueFor(name))));
}

}  // namespace

int DeviceOperation::CheckCapability(const Common::shared_ptr<Device>& device)
{
    int result = CAPABILITY_OK;
    pCheckCapabilityImpl(result, GetCapability(device));
    return result;
}

void DeviceOperation::pCheckCapabilityImpl(int& result, const Common::shared_ptr<Capability>& node)
{
    if (!node) {
        return;
    }
    for (Capability::Position child = node->BeginCapability(); child != node->EndCapability(); ++child) {
        CheckClass(result, *child);
    }
}

// One class: its arguments select the instances to descend into; without arguments its
// action decides which defaults are filled in.
void DeviceOperation::CheckClass(int& result, const Common::shared_ptr<Capability>& capabilityClass)
{
    const Common::string name = capabilityClass->GetValueFor(Names::ATTR_NAME_ATTRIBUTE_NAME);
    const Common::string action = capabilityClass->GetValueFor(Names::ATTR_NAME_ACTION);

    if (HasArgument(name)) {
        // Collected first: recursing may append default arguments to the list.
        CapabilityList matches;
        bool invalid = false;
        for (const Argument& argument : m_arguments) {
            if (!(argument.second.first == name)) {
                continue;
            }
            CapabilityFinder finder(capabilityClass);
            finder.AddCriterion(Attribute(name, argument.second.second));
            Common::shared_ptr<Capability> instance = finder.Find();
            if (instance) {
                matches.push_back(instance);
            } else {
                invalid = true;
            }
        }
        if (invalid) {
            result = CAPABILITY_ARGUMENT_INVALID;
        }
        for (const Common::shared_ptr<Capability>& instance : matches) {
            pCheckCapabilityImpl(result, instance);
        }
        return;
    }

    if (action == Names::ATTR_VALUE_ACTION_ABSOLUTE || action == Names::ATTR_VALUE_ACTION_BOTH) {
        CapabilityList defaults = DefaultInstances(capabilityClass);
        if (defaults.empty() && result == CAPABILITY_OK) {
            result = CAPABILITY_ARGUMENT_MISSING;
        }
        for (const Common::shared_ptr<Capability>& instance : defaults) {
            SetArgument(MakeArgument(ACTION_SET, name, *instance));
            pCheckCapabilityImpl(result, instance);
        }
        return;
    }

    if (action == Names::ATTR_VALUE_ACTION_RELATIVE) {
        for (Capability::Position instance = capabilityClass->BeginCapability();
             instance != capabilityClass->EndCapability(); ++instance) {
            EnAction given = IsDefault(**instance) ? ACTION_ADD : ACTION_REMOVE;
            SetArgument(MakeArgument(given, name, **instance));
            pCheckCapabilityImpl(result, *instance);
        }
        return;
    }

    for (const Common::shared_ptr<Capability>& instance : DefaultInstances(capabilityClass)) {
        pCheckCapabilityImpl(result, instance);
    }
}

}  // namespace Core
