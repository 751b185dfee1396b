#include "common/SystemEV.h"

#include <algorithm>

#include "common/SystemEVLibrary.h"

namespace Common {

namespace {

bool request(std::uint32_t subCode, SystemEVRequestStruct& record)
{
    if (!isEVAccessSupported())
        return false;
    std::uint32_t size = sizeof record;
    return systemEVLibrary()->callReveVadControlObject(nullptr, systemEVControlCode, subCode, &record,
                                                      &size, nullptr, nullptr) == 0;
}

} // namespace

bool isEVAccessSupported()
{
    SystemEVLibrary* library = systemEVLibrary();
    return library != nullptr && library->callReveVadSupportsEVs() != reveVadNotSupported;
}

bool readEV(const char* name, void* buffer, std::uint32_t* length)
{
    if (name == nullptr || buffer == nullptr || length == nullptr)
        return false;
    SystemEVRequestStruct record{name, buffer, *length};
    if (!request(systemEVReadSubCode, record))
        return false;
    *length = std::min(record.length, *length);
    return true;
}

bool writeEV(const char* name, const void* buffer, std::uint32_t* length)
{
    if (name == nullptr || buffer == nullptr || length == nullptr)
        return false;
    // The library only reads from the buffer on a write.
    SystemEVRequestStruct record{name, const_cast<void*>(buffer), *length};
    return request(systemEVWriteSubCode, record);
}

} // namespace Common
