#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "operations/transform/ArrayUsedBlocks.h"
#include "schema/Array.h"

namespace Operations {

// Moves an array with all its logical drives onto another set of physical drives of the
// same controller, as many as the array has data drives: the caller names them by unique
// identifier; the array's plan is laid out again on them and committed.
class WriteMoveArray : public Schema::VisitorArray, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteMoveArray();
    ~WriteMoveArray() override = default;

    Core::OperationReturn visit(Schema::Array& array) override;
    // The drives the array may move to: its own data drives (current and default) and the
    // unassigned drives of its interface that can hold its logical drives; the reason on the
    // root instead when no other drive qualifies.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The usable blocks of a physical drive: its total less its reserved blocks, 0 when the
// reserve is not smaller than the total.
std::uint64_t usableBlocksOf(const Core::Device& physicalDrive);

}  // namespace Operations
