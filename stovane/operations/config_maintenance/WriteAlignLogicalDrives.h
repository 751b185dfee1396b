#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Array.h"

namespace Operations {

// Moves the logical drives of an array so that each one's data starts on a multiple of its
// alignment: the array's plan is laid out again with aligned data offsets and committed,
// which rewrites the configuration of every logical drive that moved. Offered while
// logical-drive alignment is switched on, on a healthy data array of a controller without
// cache drives that has an unaligned logical drive and the free space re-aligning takes.
class WriteAlignLogicalDrives : public Schema::VisitorArray, public WriteOperation {
public:
    WriteAlignLogicalDrives();

    Core::OperationReturn visit(Schema::Array& array) override;
};

}  // namespace Operations
