#pragma once

#include <cstddef>
#include <cstdint>

#include "core/AttributeSource.h"
#include "interface/InterfaceName.h"
#include "operations/controller_info/AttributePublishing.h"

namespace Operations {

// A two-valued attribute carried by one bit of a reply byte.
struct FlagBit {
    Interface::FlagNames names;
    std::uint8_t mask;
};

// Publishes each flag, in order, with its "set" value when its bit is set in the byte.
template <std::size_t N>
void publishFlagBits(Core::AttributeSource& device, const FlagBit (&flags)[N], std::uint8_t bits)
{
    for (const FlagBit& flag : flags)
        Publish::flag(device, flag.names, (bits & flag.mask) != 0);
}

} // namespace Operations
