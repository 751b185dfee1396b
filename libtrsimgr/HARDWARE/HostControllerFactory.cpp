#include "libtrsimgr/HARDWARE/HostControllerFactory.h"

#include <list>
#include <string>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/DATA/RequestingDevice.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/DefaultHostController.h"
#include "libtrsimgr/HARDWARE/DefaultSasHostController.h"
#include "libtrsimgr/HARDWARE/HostBusAdapters.h"
#include "libtrsimgr/HARDWARE/NonVantisController.h"
#include "libtrsimgr/HARDWARE/UnidentifiedDevice.h"
#include "platform/ProductCatalog.h"

namespace Hardware {

namespace {

using namespace Commands;
namespace ObjectType = ReveVad::ObjectType;

constexpr std::size_t productIdOffset = 16;

// The product identifications the factory refuses; filled once, with the factory, and never
// destroyed, as a discovery's worker may still read it at exit.
std::list<std::string>& blackList()
{
    static auto* const products = new std::list<std::string>;
    return *products;
}

void buildLookupTable()
{
    for (std::string_view product : ProductCatalog::refusedHostProducts)
        blackList().emplace_back(product);
    OperatingSystem::LogLine(__LINE__) << "Lookup table constructed.";
}

// False when the product identification (up to its first NUL byte) is black-listed.
bool isSupportedDevice(const ScsiReply& inquiry)
{
    const std::string productId = textField(inquiry.at(productIdOffset), ProductCatalog::productIdLength);
    for (const std::string& refused : blackList()) {
        if (refused == productId) {
            OperatingSystem::LogLine(__LINE__) << "Device unsupported... Prod Id: " << productId;
            return false;
        }
    }
    OperatingSystem::LogLine(__LINE__) << "Device supported... Prod Id: " << productId;
    return true;
}

} // namespace

HostControllerFactory& HostControllerFactory::instance()
{
    static HostControllerFactory* const factory = [] {
        auto* made = new HostControllerFactory;
        buildLookupTable();
        return made;
    }();
    return *factory;
}

ManageableDevice* HostControllerFactory::create(ScsiDevice* device, boost::shared_ptr<MemoryManaged> property,
                                                RequestChainNode::Sp next)
{
    const ScsiReply identity = inquiry(*device);
    if (!identifies(identity)) {
        OperatingSystem::LogLine(__LINE__) << "HostControllerFactory::create..SCSI Inquiry Failed";
        return deviceOn<UnidentifiedDevice, ObjectType::hostController>(new UnidentifiedDevice(property, next));
    }
    if (!isSupportedDevice(identity)) {
        OperatingSystem::LogLine(__LINE__) << "HostControllerFactory::create..SCSI Inquiry Successful";
        OperatingSystem::LogLine(__LINE__) << "... but device NOT a supported Vantis";
        return nullptr;
    }
    if (peripheralTypeOf(identity) != storageArrayController)
        return nullptr;
    auto* sas = new DefaultSasHostController(property, next);
    if (sas->isSasHostController())
        return deviceOn<DefaultSasHostController, ObjectType::hostController>(sas);
    ManageableDevice* older =
        deviceOn<DefaultHostController, ObjectType::hostController>(new DefaultHostController(property, next));
    delete sas;
    return older;
}

ManageableDevice* HostControllerFactory::createPelskHba(boost::shared_ptr<MemoryManaged> property,
                                                        RequestChainNode::Sp next)
{
    return deviceOn<DefaultPelskHba, ObjectType::hostController>(new DefaultPelskHba(property, next));
}

ManageableDevice* HostControllerFactory::createDravoHba(boost::shared_ptr<MemoryManaged> property,
                                                        RequestChainNode::Sp next)
{
    return deviceOn<DefaultDravoHba, ObjectType::hostController>(new DefaultDravoHba(property, next));
}

ManageableDevice* HostControllerFactory::createHba(RequestChainNode::Sp node)
{
    return new RequestingDevice<DefaultNonVantisController, ObjectType::nonVantisController>(node);
}

ManageableDevice* HostControllerFactory::createHba(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next)
{
    auto* probe = new DefaultHostController(property, next);
    const bool arrayController = probe->isTOLK();
    delete probe;
    if (arrayController) {
        OperatingSystem::LogLine(__LINE__) << "HostCtrlFac::createHBA Device is TOLK. Not created as a non-VT.";
        return nullptr;
    }
    OperatingSystem::LogLine(__LINE__) << "HostCtrlFac::createHBA Device not TOLK and will be created as a non-VT!";
    return new RequestingDevice<DefaultNonVantisController, ObjectType::nonVantisController>(next);
}

} // namespace Hardware
