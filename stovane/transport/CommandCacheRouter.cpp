#include "transport/CommandCacheRouter.h"

#include "transport/CachedObjectAccess.h"
#include "transport/CachedSends.h"
#include "transport/CommandRouter.h"

namespace {

class CommandCacheRouter : public CommandRouter {
public:
    std::uint32_t cacheModControlObject(IMHandle handle, std::uint32_t controlCode, std::uint32_t direction,
                                        std::uint32_t flags, void* input, std::uint32_t* inputSize, void* output,
                                        std::uint32_t outputSize) override
    {
        return CacheMod::cacheModControlObject(handle, controlCode, direction, flags, input, inputSize, output,
                                               outputSize);
    }

    std::uint32_t cacheModGetObjectInfo(IMHandle handle, std::uint32_t infoCode, std::uint32_t subCode, void* buffer,
                                        std::uint32_t* bufferSize) override
    {
        return CacheMod::cacheModGetObjectInfo(handle, static_cast<std::int32_t>(infoCode),
                                               static_cast<std::int32_t>(subCode), buffer, bufferSize);
    }

    std::uint32_t cacheModSetObjectInfo(IMHandle handle, std::uint32_t setCode, std::uint32_t subCode, void* buffer,
                                        std::uint32_t* bufferSize) override
    {
        return CacheMod::cacheModSetObjectInfo(handle, static_cast<std::int32_t>(setCode),
                                               static_cast<std::int32_t>(subCode), buffer, bufferSize);
    }
};

CommandCacheRouter g_commandCacheRouter;

} // namespace

void installCommandCacheRouter()
{
    setCommandRouter(&g_commandCacheRouter);
}
