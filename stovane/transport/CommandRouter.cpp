#include "transport/CommandRouter.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace {

// Stands in until the command cache installs itself.
class UninitialisedRouter : public CommandRouter {
public:
    std::uint32_t cacheModControlObject(IMHandle, std::uint32_t, std::uint32_t, std::uint32_t, void*,
                                        std::uint32_t*, void*, std::uint32_t) override
    {
        return ReveVad::Result::notInitialised;
    }
    std::uint32_t cacheModGetObjectInfo(IMHandle, std::uint32_t, std::uint32_t, void*, std::uint32_t*) override
    {
        return ReveVad::Result::notInitialised;
    }
    std::uint32_t cacheModSetObjectInfo(IMHandle, std::uint32_t, std::uint32_t, void*, std::uint32_t*) override
    {
        return ReveVad::Result::notInitialised;
    }
};

UninitialisedRouter g_uninitialisedRouter;
CommandRouter* g_commandRouter = &g_uninitialisedRouter;

} // namespace

CommandRouter& commandRouter()
{
    return *g_commandRouter;
}

void setCommandRouter(CommandRouter* router)
{
    g_commandRouter = router != nullptr ? router : &g_uninitialisedRouter;
}
