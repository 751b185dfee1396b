#pragma once

#include <cstdint>

#include "core/DeviceOperation.h"
#include "schema/LogicalDrive.h"

namespace Operations {

// Refreshes the progress of a running rebuild or expansion of a logical drive straight from
// its controller, on the drive and in the result. Offered only on logical drives that carry
// progress attributes; no pass of a re-enumeration runs it.
class ReadExpandRebuildInfo : public Schema::VisitorLogicalDrive, public Core::DeviceOperation {
public:
    static constexpr std::uint32_t FLAGS = 0;

    ReadExpandRebuildInfo();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
