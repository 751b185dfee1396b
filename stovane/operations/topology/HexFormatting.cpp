#include "operations/topology/HexFormatting.h"

#include "common/HexText.h"
#include "common/PrintfText.h"

namespace Operations {

Common::string formatHexByte(const std::uint8_t& byte)
{
    return Common::printfText("%02X", static_cast<unsigned>(byte));
}

Common::string hexBytes(const std::uint8_t* bytes, std::size_t count)
{
    return Common::string(Common::bytesToHexString(bytes, static_cast<int>(count), std::string()).c_str());
}

Common::string hexBytes(const std::vector<std::uint8_t>& bytes)
{
    return hexBytes(bytes.data(), bytes.size());
}

Common::string dwordToHexString(std::uint32_t value)
{
    return Common::printfText("%08X", value);
}

}  // namespace Operations
