#pragma once

#include <string>

#include "common/String.h"
#include "core/Capability.h"
#include "interface/MAVEModNames.h"

namespace TransportTest {

// A capability tree as text: a class as NAME[values], a value marked * when default and !
// when current, followed by the classes below it.
inline std::string describe(Core::Capability& node, const std::string& className = "")
{
    namespace Names = Interface::MAVEMod::Capability;
    std::string text;
    for (auto child = node.BeginCapability(); child != node.EndCapability(); ++child) {
        Core::Capability& capability = **child;
        if (capability.GetType() == Common::string(Names::ATTR_NAME_CAPABILITY_CLASS)) {
            const std::string name = capability.GetValueFor(Names::ATTR_NAME_ATTRIBUTE_NAME).c_str();
            text += name + "[" + describe(capability, name) + "]";
            continue;
        }
        text += std::string(" ") + capability.GetValueFor(className.c_str()).c_str();
        if (capability.HasAttribute(Names::ATTR_NAME_DEFAULT_VALUE))
            text += "*";
        if (capability.HasAttribute(Names::ATTR_NAME_CURRENT_VALUE))
            text += "!";
        text += describe(capability);
    }
    return text;
}

} // namespace TransportTest
