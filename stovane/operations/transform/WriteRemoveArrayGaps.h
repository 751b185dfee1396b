#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Array.h"

namespace Operations {

// Closes the free gaps between the logical drives of an array: the drives behind a gap move
// down, in their order, so that all free space lies behind the last one. Planned and
// committed on the array's plan; takes no argument.
class WriteRemoveArrayGaps : public Schema::VisitorArray, public WriteOperation {
public:
    WriteRemoveArrayGaps();

    Core::OperationReturn visit(Schema::Array& array) override;
};

// Available for a data array with logical drives and gaps between them, on a controller in
// good status without caching, with cache and transformation room, and no failed logical
// drive on the array.
class WriteRemoveGapsFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
