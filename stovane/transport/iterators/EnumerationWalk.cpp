#include "transport/iterators/EnumerationWalk.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/CachedObjectAccess.h"
#include "transport/InformationManagerBinding.h"
#include "transport/TransportLock.h"

#include <cstring>

namespace EnumerationWalk {

namespace {

void openAndClose(std::uint32_t classType)
{
    IMHandle classHandle = 0;
    CacheMod::cacheModOpenObject(0, classType | ReveVad::rescanFlag, &classHandle, nullptr, nullptr);
    callReveVadCloseObject(classHandle);
}

} // namespace

bool endsWalk(std::uint32_t result)
{
    return result == ReveVad::Result::noMoreEntries || result == ReveVad::Result::invalidHandle ||
           result == ReveVad::Result::notSupported;
}

void walkChildren(IMHandle parent, std::uint32_t childType, const ChildStep& step)
{
    const TransportLock lock;
    for (std::int32_t index = 0; index < MAX_INDEX; ++index) {
        IMHandle child = 0;
        const std::uint32_t result = CacheMod::cacheModEnumObject(parent, childType, index, &child, nullptr, nullptr);
        if (result == ReveVad::Result::success)
            step(child);
        else if (endsWalk(result))
            return;
    }
}

void walkClass(std::uint32_t classType, const ChildStep& step)
{
    const TransportLock lock;
    if (callReveVadInitStatus() != ReveVad::Result::success)
        return;
    IMHandle classHandle = 0;
    const std::uint32_t opened =
        CacheMod::cacheModOpenObject(0, classType | ReveVad::rescanFlag, &classHandle, nullptr, nullptr);
    if (opened != ReveVad::Result::noMoreEntries)
        walkChildren(classHandle, ReveVad::ObjectType::hostController, step);
    callReveVadCloseObject(classHandle);
}

void rescanControllerClasses()
{
    const TransportLock lock;
    openAndClose(ReveVad::ObjectType::hostArray);
    openAndClose(ReveVad::ObjectType::fibreChannel);
}

std::uint32_t readInfoResult(IMHandle handle, std::int32_t infoCode, void* record, std::size_t size)
{
    std::memset(record, 0, size);
    auto bufferSize = static_cast<std::uint32_t>(size);
    return CacheMod::cacheModGetObjectInfo(handle, infoCode, 0, record, &bufferSize);
}

bool readInfo(IMHandle handle, std::int32_t infoCode, void* record, std::size_t size)
{
    return readInfoResult(handle, infoCode, record, size) == ReveVad::Result::success;
}

} // namespace EnumerationWalk
