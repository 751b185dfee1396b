#include "diagnostics/records/ValueFormatters.h"

#include "commands/PayloadByteOrder.h"
#include "commands/TypeProxy.h"

namespace Diagnostics {

namespace {

// The proxy's text of the values as they lie in memory, which is payload (little-endian)
// order on the hosts that the toolkit runs on.
template <class T>
Common::string formatArray(const T* values, const std::uint32_t* size)
{
    Common::string text;
    const NumberArrayTypeProxy<T, true> proxy{Common::string()};
    proxy.toString(reinterpret_cast<const unsigned char*>(values), *size, text);
    return text;
}

template <class T>
Common::string formatValue(const T* value)
{
    const std::uint32_t size = sizeof(T);
    return formatArray(value, &size);
}

} // namespace

Common::string formatByteArray(const std::uint8_t* values, const std::uint32_t* size)
{
    return formatArray(values, size);
}

Common::string formatWordArray(const std::uint16_t* values, const std::uint32_t* size)
{
    return formatArray(values, size);
}

Common::string formatDWordArray(const std::uint32_t* values, const std::uint32_t* size)
{
    return formatArray(values, size);
}

Common::string formatQWordArray(const std::uint64_t* values, const std::uint32_t* size)
{
    return formatArray(values, size);
}

Common::string formatIntArray(const std::int32_t* values, const std::uint32_t* size)
{
    return formatArray(values, size);
}

Common::string formatByteValue(const std::uint8_t* value)
{
    return formatValue(value);
}

Common::string formatWordValue(const std::uint16_t* value)
{
    return formatValue(value);
}

Common::string formatDWordValue(const std::uint32_t* value)
{
    return formatValue(value);
}

Common::string formatIntValue(const std::int32_t* value)
{
    return formatValue(value);
}

std::uint32_t hostToBigEndian32(std::uint32_t value)
{
    return isLittleEndianHost() ? byteSwap32(value) : value;
}

std::uint32_t bigEndianToHost32(std::uint32_t value)
{
    return hostToBigEndian32(value);
}

} // namespace Diagnostics
