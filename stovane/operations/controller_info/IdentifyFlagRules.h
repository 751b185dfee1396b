#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/Device.h"
#include "interface/InterfaceName.h"
#include "operations/framework/ReplyFields.h"

namespace Operations {

// Where a flag of the identify-controller mapper goes.
enum class FlagStore : std::uint8_t { Public, Direct, Private };

// One two-valued flag taken from one bit of a reply: TRUE when the bit (a mask of the byte at
// the offset) is set, or, with `whenClear`, when it is clear.
struct FlagRule {
    Interface::FlagNames names;
    FlagStore store;
    std::size_t offset;
    std::uint8_t mask;
    bool whenClear = false;
};

void publishFlagTo(Core::Device& device, FlagStore store, const Interface::FlagNames& names, bool set);
// Publishes every rule of the list, in list order.
void applyFlagRules(Core::Device& device, const ReplyFields& reply, std::initializer_list<FlagRule> rules);

} // namespace Operations
