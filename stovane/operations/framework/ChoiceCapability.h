#pragma once

#include <initializer_list>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"

namespace Operations {

// One allowed text of an argument, with its default and current marks.
struct CapabilityChoice {
    Common::string value;
    bool isDefault = false;
    bool isCurrent = false;
};

// The class of an argument that takes one of fixed texts (string, single, absolute, closed),
// with one instance per choice in the order given.
Common::shared_ptr<Core::Capability> closedChoiceClass(const char* argumentName,
                                                       std::initializer_list<CapabilityChoice> choices);

// A capability tree: a plain root holding the classes in the order given.
Common::shared_ptr<Core::Capability> capabilityRoot(std::initializer_list<Common::shared_ptr<Core::Capability>> classes);

}  // namespace Operations
