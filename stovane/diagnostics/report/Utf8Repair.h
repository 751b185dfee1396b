#pragma once

#include <string>
#include <string_view>

namespace QVYUDCOMMON {

// The text as well-formed UTF-8 that an XML 1.0 document may hold: valid sequences are
// kept, the single byte 0x92 (the Windows-1252 right single quotation mark of some
// display texts) becomes U+2019, and every other byte that does not start a valid
// sequence, every control character other than tab, carriage return and line feed, and
// the non-characters U+FFFE and U+FFFF become U+FFFD.
std::string repairUtf8(std::string_view text);

} // namespace QVYUDCOMMON
