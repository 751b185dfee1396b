#include "common/PrintfText.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace Common {

Common::string printfText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) {
        va_end(arguments);
        return Common::string();
    }
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    return Common::string(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
}

} // namespace Common
