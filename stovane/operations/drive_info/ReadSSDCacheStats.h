#pragma once

#include <cstdint>

#include "core/DeviceOperation.h"
#include "schema/LogicalDrive.h"

namespace Operations {

// The counters the controller keeps for the solid-state cache of a caching pair, read for
// either member of the pair and published in the result only: hits and misses of reads and
// writes, and their hit rates. A write-kind operation that changes nothing, so no pass of a
// re-enumeration runs it; it runs when performed by name.
class ReadSSDCacheStats : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    static constexpr std::uint32_t FLAGS = 0;

    ReadSSDCacheStats();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
