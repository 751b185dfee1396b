#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

#include <cstdint>

namespace Diagnostics {

// The bytes of the DRAXEN and PLOVRIN images that no field describes, where the configuration
// utility keeps its password: shown as zeros.
inline constexpr std::uint32_t NVRAM_PASSWORD_AREA_OFFSET = 588;
inline constexpr std::uint32_t NVRAM_PASSWORD_AREA_SIZE = 256;

// For a board of a known generation (the board id of the identify reply), reads the
// controller's local NVRAM image and publishes it field by field and whole as
// "bNVRAMRawHexDump", or the error record of the generation's structure. A board of no
// generation gets nothing and no command is sent.
void dumpLocalNvram(TOLKDevice& controller, const DumpRecord& parent, std::uint32_t boardId);

} // namespace Diagnostics
