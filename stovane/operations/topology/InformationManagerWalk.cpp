#include "operations/topology/InformationManagerWalk.h"

#include "common/PrintfText.h"
#include "interface/StorageModNames.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/topology/ReplyView.h"
#include "transport/CachedObjectAccess.h"
#include "transport/InformationManagerBinding.h"

namespace Operations {

namespace {

constexpr std::uint32_t VERSION_BUFFER_SIZE = 32;

}  // namespace

void walkRootClass(std::uint32_t openType, std::uint32_t childType, const EnumerationWalk::ChildStep& step)
{
    if (callReveVadInitStatus() != ReveVad::Result::success) {
        return;
    }
    IMHandle classHandle = 0;
    const std::uint32_t opened = CacheMod::cacheModOpenObject(0, openType, &classHandle, nullptr, nullptr);
    if (opened != ReveVad::Result::noMoreEntries) {
        EnumerationWalk::walkChildren(classHandle, childType, step);
    }
    callReveVadCloseObject(classHandle);
}

void publishInformationManagerVersion(Core::Device& root)
{
    std::uint8_t buffer[VERSION_BUFFER_SIZE] = {};
    if (callReveVadGetVersion(reinterpret_cast<char*>(buffer), VERSION_BUFFER_SIZE)) {
        publishText(root, Interface::StorageMod::ModRoot::ATTR_NAME_REVEVAD_VERSION,
                    ReplyView(buffer, VERSION_BUFFER_SIZE).text(0, VERSION_BUFFER_SIZE));
    }
}

void publishUnidentifiedCount(Core::Device& root, const char* name, std::size_t count)
{
    if (count == 0) {
        root.UnpublishPrivateAttribute(Common::string(name));
        return;
    }
    publishPrivate(root, name, Common::Any(Common::printfText("%zu", count)));
}

}  // namespace Operations
