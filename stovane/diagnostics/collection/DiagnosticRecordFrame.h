#pragma once

#include "core/Device.h"
#include "core/OperationReturn.h"
#include "diagnostics/records/DumpRecord.h"

namespace Diagnostics {

// What every diagnostic visit starts with: a successful result and the device's new
// ATTR_NAME_DIAGNOSTIC_DATA record (its type constant and its association by unique id),
// already published in the result, so that whatever is appended to the record afterwards is
// reached through the result.
struct DiagnosticVisit {
    Core::OperationReturn result;
    DumpRecord record;
};

DiagnosticVisit beginDiagnosticVisit(const Core::Device& device, const char* typeConstant);

} // namespace Diagnostics
