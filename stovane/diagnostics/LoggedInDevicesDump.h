#pragma once

#include "common/String.h"
#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

#include <cstdint>

namespace Diagnostics {

// Asks the controller which initiators are logged in to it and appends the reply to the
// record as the structure "LOGGED_IN_DEVICES_BUFFER": the initiator count, the list length
// and one "initiatorID" instance per entry that the reply holds. An identifier shows as the
// hexadecimal digits of its first 8 bytes when hexInitiatorIds is set or the bus type is
// Fibre Channel, else as the text of its 16 bytes up to the first zero. The low byte of
// requestByte selects the list. A failed read leaves the command-error record
// "GET_LOGGED_IN_DEVICES" instead.
void dumpLoggedInDevices(TOLKDevice& device, DumpRecord record, std::uint32_t requestByte, bool hexInitiatorIds,
                         const Common::string& busType);

} // namespace Diagnostics
