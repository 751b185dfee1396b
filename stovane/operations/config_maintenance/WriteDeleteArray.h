#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Array.h"

namespace Operations {

// Deletes one array with every logical drive on it. The controller's settings return to
// their defaults first when the array is the controller's last, and when it is the last data
// array beside the SSD cache array, which is then deleted before it. The array is marked for
// deletion; it leaves the device tree at the controller's next re-enumeration. Offered only
// while every logical drive of the array is free of the operating system and, when other
// data arrays share the cache array, while this array's cache logical drives end the cache
// array.
class WriteDeleteArray : public Schema::VisitorArray, public WriteOperation {
public:
    WriteDeleteArray();

    Core::OperationReturn visit(Schema::Array& array) override;
};

}  // namespace Operations
