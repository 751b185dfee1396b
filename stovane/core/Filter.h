#pragma once

#include "common/GlobalStaticAllocator.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/FilterReturn.h"

namespace Core {

class Device;

// Says whether an operation applies to a device. Filters live in the global static pool.
class Filter : public Common::GlobalStaticAllocator {
public:
    Filter() = default;
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;
    virtual ~Filter() = default;

    virtual FilterReturn Apply(const Common::shared_ptr<Device>& device) = 0;

protected:
    Common::list<Common::shared_ptr<Filter>> m_filters;
};

// The filter of every operation that applies everywhere.
class NullFilter : public Filter {
public:
    FilterReturn Apply(const Common::shared_ptr<Device>& device) override;
};

}  // namespace Core
