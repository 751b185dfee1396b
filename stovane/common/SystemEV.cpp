#include "common/SystemEV.h"

#include <algorithm>

#include "common/SystemEVLibrary.h"

namespace Common {

namespace {

bool request(std::uint32_t subCode, ReveVad::REVEVAD_SYSTEM_EV_REQUEST& record)
{
    if (!isEVAccessSupported())
        return false;
    std::uint32_t size = sizeof record;
    return systemEVLibrary()->callReveVadControlObject(
               nullptr, static_cast<std::int32_t>(ReveVad::ControlCode::systemEVRequest), subCode, &record, &size,
               nullptr, 0) == 0;
}

} // namespace

bool isEVAccessSupported()
{
    SystemEVLibrary* library = systemEVLibrary();
    return library != nullptr && library->callReveVadSupportsEVs() != ReveVad::Result::notSupported;
}

bool readEV(const char* name, void* buffer, std::uint32_t* length)
{
    if (name == nullptr || buffer == nullptr || length == nullptr)
        return false;
    ReveVad::REVEVAD_SYSTEM_EV_REQUEST record{name, buffer, *length};
    if (!request(ReveVad::systemEVRead, record))
        return false;
    *length = std::min(record.valueLength, *length);
    return true;
}

bool writeEV(const char* name, const void* buffer, std::uint32_t* length)
{
    if (name == nullptr || buffer == nullptr || length == nullptr)
        return false;
    // The library only reads from the buffer on a write.
    ReveVad::REVEVAD_SYSTEM_EV_REQUEST record{name, const_cast<void*>(buffer), *length};
    return request(ReveVad::systemEVWrite, record);
}

} // namespace Common
