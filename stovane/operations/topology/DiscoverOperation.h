#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"

namespace Operations {

// The shape every discover operation shares: one visitor interface per visited device class,
// then the operation base built with the discover flag word, the operation's name constant
// and the discover type. A class adds its visits and, where it has one, its filter.
template <const char* Name, class... Visitors>
class DiscoverOperation : public Visitors..., public Core::DeviceOperation {
public:
    // Bits 0 and 1 let the re-enumeration perform it; bit 2 is the association pass's.
    static constexpr std::uint32_t OPERATION_FLAGS = 7;

    DiscoverOperation() : Core::DeviceOperation(OPERATION_FLAGS) {}

protected:
    Common::string pNameImpl() const override { return Common::string(Name); }
    int pTypeImpl() const override { return TYPE_DISCOVER; }
};

// A new filter of the class, from the filters' pool, for a pFilterImpl to return.
template <class FilterClass>
Common::shared_ptr<Core::Filter> newFilter()
{
    return Common::shared_ptr<Core::Filter>(new FilterClass);
}

}  // namespace Operations
