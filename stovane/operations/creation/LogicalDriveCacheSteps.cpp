#include "operations/creation/LogicalDriveCacheSteps.h"

#include "operations/creation/WriteCreateLogicalDrive.h"

namespace Operations {

// A plain logical drive keeps the controller's default cache use.
void applyLogicalDriveCacheSetting(const WriteCreateLogicalDrive&, Schema::Array&, std::uint16_t, Core::OperationReturn&) {}

// No caching volume can be bound yet.
bool configureCachingLogicalDrive(const WriteCreateLogicalDrive&, Schema::Array&, std::uint16_t, std::uint16_t,
                                  Core::OperationReturn&)
{
    return false;
}

}  // namespace Operations
