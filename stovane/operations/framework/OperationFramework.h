#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ExecuteCommand.h"
#include "schema/OwningController.h"

// The pieces every configuration operation shares: the controller lookups, the reporting of
// arguments, the sending of commands (executeCommand, publishCommandFailure) and the
// hexadecimal texts of raw bytes.
namespace Operations {

using Schema::findArrayController;
using Schema::findOwningController;

// The flag word of the read operations that run only when asked for (never in a
// re-enumeration pass); that of the writes is WRITE_OPERATION_FLAGS.
inline constexpr std::uint32_t ON_REQUEST_READ_FLAGS = 0;

// Reports an argument that is missing or cannot be used: the status (ARGUMENT_MISSING or
// ARGUMENT_INVALID), then the argument's name, each left out when its text is empty. The
// result is no longer a success, so executeCommand sends nothing more for it.
void publishArgumentStatus(const char* status, const char* argumentName, Core::OperationReturn& result);

// A shared filter applied as a step of another filter: its answer replaces the whole answer
// so far (reasons and availability). Answers whether the step left the operation available.
bool applySharedFilter(Core::Filter& shared, const Common::shared_ptr<Core::Device>& device,
                       Core::FilterReturn& result);

// One byte as two upper-case hexadecimal digits, a leading zero kept.
Common::string byteToHexString(const std::uint8_t& byte);
// The bytes in order, two digits each, with the separator between pairs; empty for a count
// below 1.
Common::string bytesToHexString(const std::uint8_t* bytes, int count, const Common::string& separator);

}  // namespace Operations
