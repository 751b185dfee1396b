#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Array.h"

namespace Operations {

// Refreshes the logical drives of an array that reports a failed physical drive while none of
// its data drives is marked failed any more: each logical drive's configuration record and
// status are read, and the record goes back unchanged, with Set Configuration (0x51) for a
// failed logical drive, else with Change Configuration (0x54) and Bypass Volume State (0x52).
// The first command that fails ends the run.
class WriteRefreshLogicalDrives : public Schema::VisitorArray, public WriteOperation {
public:
    WriteRefreshLogicalDrives();

    Core::OperationReturn visit(Schema::Array& array) override;

private:
    static void refreshLogicalDrive(Schema::Array& array, std::uint16_t number, Core::OperationReturn& result);
};

} // namespace Operations
