#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/LogicalDrive.h"

namespace Operations {

// Makes a logical drive larger in place, into the free space of its array: the one argument
// is the new useable size in blocks, at least the present size and at most the largest the
// array's free space allows. The change is planned on the array's plan and committed; the
// owning controller is asked to rescan afterwards when rescans after configuration are on.
class WriteExtendLogicalDrive : public Schema::VisitorLogicalDrive, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteExtendLogicalDrive();

    Core::OperationReturn visit(Schema::LogicalDrive& logicalDrive) override;
    // The sizes from the present useable size to the largest, the largest the default; a root
    // without children when the logical drive cannot grow.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

    // Requests within the same 2048-block unit as the largest size are taken as the largest
    // size itself, so that a size given in whole megabytes reaches the very end.
    static std::uint64_t snapToLargest(std::uint64_t requested, std::uint64_t largest);

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

}  // namespace Operations
