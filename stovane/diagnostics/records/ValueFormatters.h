#pragma once

#include "common/String.h"

#include <cstdint>

namespace Diagnostics {

// Texts of payload numbers for the records that dumpers build by hand: each element of the
// size in bytes as "0x" and two upper-case hexadecimal digits per byte, most significant
// byte first, elements separated by one blank; bytes past the last whole element are not
// shown. The same texts as the registered proxies of the same element width.
Common::string formatByteArray(const std::uint8_t* values, const std::uint32_t* size);
Common::string formatWordArray(const std::uint16_t* values, const std::uint32_t* size);
Common::string formatDWordArray(const std::uint32_t* values, const std::uint32_t* size);
Common::string formatQWordArray(const std::uint64_t* values, const std::uint32_t* size);
Common::string formatIntArray(const std::int32_t* values, const std::uint32_t* size);

Common::string formatByteValue(const std::uint8_t* value);
Common::string formatWordValue(const std::uint16_t* value);
Common::string formatDWordValue(const std::uint32_t* value);
Common::string formatIntValue(const std::int32_t* value);

// A 32-bit value between host order and the big-endian order of SCSI data; each is its own
// inverse and changes nothing on a big-endian host.
std::uint32_t hostToBigEndian32(std::uint32_t value);
std::uint32_t bigEndianToHost32(std::uint32_t value);

} // namespace Diagnostics
