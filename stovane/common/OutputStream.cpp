#include "common/OutputStream.h"

#include "common/DebugLog.h"

#include <cstring>
#include <string>

namespace Common {

void OutputStreamToConsole::write(const void* bytes, const std::size_t& length)
{
    std::fwrite(bytes, 1, length, stdout);
}

void OutputStreamToLog::write(const void* bytes, const std::size_t& length)
{
    const auto* text = static_cast<const char*>(bytes);
    const void* zero = std::memchr(text, '\0', length);
    const std::size_t messageLength = zero == nullptr ? length : static_cast<const char*>(zero) - text;
    DebugLog().write(std::string(text, messageLength).c_str());
}

} // namespace Common
