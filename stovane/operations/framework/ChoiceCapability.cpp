/*
 * Builds the capability tree that describes which arguments a command takes and which texts each
 * allows. A caller makes one class per argument, with its choices published beneath it, and then
 * hands the classes to the root. The nodes are held by shared pointers throughout.
 */
#include "operations/framework/ChoiceCapability.h"

#include "interface/MAVEModNames.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;

Core::AttributeValue text(const char* value)
{
    return Core::AttributeValue(Common::string(value));
}

}  // namespace

Common::shared_ptr<Core::Capability> closedChoiceClass(const char* argumentName,
                                                       std::initializer_list<CapabilityChoice> choices)
{
    Common::shared_ptr<Core::Capability> argument(
        new CapabilityClass(text(argumentName), text(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING), text(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                            text(Cap::ATTR_VALUE_ACTION_ABSOLUTE), text(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    // The default and current marks are passed on unchecked, so the caller must keep them
    // consistent. An empty list gives a class without instances.
    for (const CapabilityChoice& choice : choices) {
        argument->PublishCapability(Common::shared_ptr<Core::Capability>(
            new CapabilityInstance(Core::AttributeValue(choice.value), choice.isDefault, choice.isCurrent)));
    }
    return argument;
}

Common::shared_ptr<Core::Capability> capabilityRoot(std::initializer_list<Common::shared_ptr<Core::Capability>> classes)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    for (const Common::shared_ptr<Core::Capability>& argument : classes) {
        root->PublishCapability(argument);
    }
    return root;
}

}  // namespace Operations
