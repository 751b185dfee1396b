#include "cli/options/OperationArguments.h"

#include "core/AttributeValue.h"
#include "core/CapabilityFinder.h"
#include "interface/MAVEModNames.h"

namespace Options::OperationArguments {

void setText(const Common::shared_ptr<Core::DeviceOperation>& operation, Core::DeviceOperation::EnAction action,
             const std::string& name, const std::string& value)
{
    operation->SetArgument(Core::DeviceOperation::Argument(
        action, Core::Attribute(Common::string(name.c_str()), Core::AttributeValue(Common::string(value.c_str())))));
}

Common::shared_ptr<Core::Capability> findCapability(const Common::shared_ptr<Core::DeviceOperation>& operation,
                                                    const Common::shared_ptr<Core::Device>& device,
                                                    const std::string& attributeName)
{
    return findCapability(operation->GetCapability(device), attributeName);
}

Common::shared_ptr<Core::Capability> findCapability(const Common::shared_ptr<Core::Capability>& root,
                                                    const std::string& attributeName)
{
    Core::CapabilityFinder finder(root);
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Capability::ATTR_NAME_ATTRIBUTE_NAME),
                                        Core::AttributeValue(Common::string(attributeName.c_str()))));
    return finder.Find();
}

} // namespace Options::OperationArguments
