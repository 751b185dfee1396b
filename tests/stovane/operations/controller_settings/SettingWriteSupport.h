#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "interface/MAVEModNames.h"

// What the settings tests read of an operation: its capability tree as text, and an operation
// object with its arguments set.
namespace SettingWriteTest {

namespace Cap = Interface::MAVEMod::Capability;

// Each class as "NAME: value(current)(default) ..."; the classes one per line.
inline std::string capabilityText(const Common::shared_ptr<Core::Capability>& root)
{
    std::string out;
    for (auto argument = root->BeginCapability(); argument != root->EndCapability(); ++argument) {
        const Common::string name = (*argument)->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME);
        out += std::string(name.c_str()) + ":";
        for (auto instance = (*argument)->BeginCapability(); instance != (*argument)->EndCapability(); ++instance) {
            out += " " + std::string((*instance)->GetValueFor(name).c_str());
            out += (*instance)->HasAttributeAndIs(Cap::ATTR_NAME_CURRENT_VALUE, Cap::ATTR_VALUE_CURRENT_VALUE_TRUE) ? "(current)" : "";
            out += (*instance)->HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE) ? "(default)" : "";
        }
        out += "\n";
    }
    return out;
}

using Arguments = std::vector<std::pair<const char*, std::string>>;

template <class Operation>
Common::shared_ptr<Core::DeviceOperation> operationWith(const Arguments& arguments)
{
    auto* operation = new Operation;
    for (const auto& [name, value] : arguments) {
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str())))));
    }
    return Common::shared_ptr<Core::DeviceOperation>(operation);
}

} // namespace SettingWriteTest
