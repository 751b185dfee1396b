#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"

namespace Operations {

// Whether a new logical drive can be carved from an array now: the right kind of array, its
// controller discovered, OK and not in HBA mode, the array in order, the controller below its
// logical-drive limit, the next data offset addressable, enough free space for at least two
// cylinders, and no encryption lock-out. The first failing test names the reason.
class FilterCreateLogicalDrive : public Core::Filter {
public:
    // The first switch leaves out the logical-drive limit; the second asks for a caching array
    // instead of a data array and sizes the free space for a caching logical drive.
    explicit FilterCreateLogicalDrive(bool skipLogicalDriveCountLimit = false, bool requireCachingArray = false)
        : m_skipLogicalDriveCountLimit(skipLogicalDriveCountLimit)
        , m_requireCachingArray(requireCachingArray)
    {
    }

    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;

private:
    bool m_skipLogicalDriveCountLimit;
    bool m_requireCachingArray;
};

}  // namespace Operations
