#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/FilterReturn.h"
#include "operations/creation/FilterCreateLogicalDrive.h"

namespace Operations {

// Whether a caching logical drive can be created for a device: on a caching array while a
// data logical drive of its controller can be cached, or for a data logical drive that can be
// cached while its controller has a caching array. The controller must support solid-state
// caching and have a usable cache; the array then passes the tests of logical-drive creation
// in their caching form. The first failing test names the reason.
class WriteCreateCachingLogicalDriveFilter : public FilterCreateLogicalDrive {
public:
    WriteCreateCachingLogicalDriveFilter()
        : FilterCreateLogicalDrive(false, true)
    {
    }

    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;

private:
    void applyToArray(const Common::shared_ptr<Core::Device>& array, const Common::shared_ptr<Core::Device>& controller,
                      Core::FilterReturn& result);
    void applyToLogicalDrive(const Common::shared_ptr<Core::Device>& drive,
                             const Common::shared_ptr<Core::Device>& controller, Core::FilterReturn& result);
};

}  // namespace Operations
