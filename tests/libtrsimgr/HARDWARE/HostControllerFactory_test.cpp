// The host controller factory's choice of device for what a driver found, and the host bus
// adapter devices it builds.
#include <gtest/gtest.h>

#include "HARDWARE/ScriptedDriver.h"
#include "libtrsimgr/HARDWARE/DefaultHostController.h"
#include "libtrsimgr/HARDWARE/DefaultSasHostController.h"
#include "libtrsimgr/HARDWARE/HostBusAdapters.h"
#include "libtrsimgr/HARDWARE/HostControllerFactory.h"
#include "libtrsimgr/HARDWARE/UnidentifiedDevice.h"
#include "platform/ProductCatalog.h"

using namespace HardwareTest;
using namespace ReveVad;
using Hardware::HostControllerFactory;

namespace {

// The device the driver found, as the factory's INQUIRY reaches it.
struct FoundDevice : ScsiDevice {
    std::uint32_t funcControlObjInfo(std::uint32_t code, REVEVAD_SCSI_REQUEST* in, REVEVAD_SCSI_REQUEST*) override
    {
        ++inquiries;
        direction = code;
        cdb.assign(in->cdb, in->cdb + in->cdbLength);
        senseLength = in->senseLength;
        timeout = in->timeoutSeconds;
        std::memcpy(in->dataBuffer, data.data(), std::min<std::size_t>(data.size(), in->dataLength));
        in->scsiStatus = scsiStatus;
        in->commandStatus = commandStatus;
        return result;
    }
    Bytes data = inquiryData(0x0C, "TARSEL", "Beltorn");
    std::uint32_t result = Result::success;
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
    int inquiries = 0;
    std::uint32_t direction = 0;
    Bytes cdb;
    std::uint32_t senseLength = 0;
    std::uint32_t timeout = 7;
};

// The driver behind the new device: it answers identify controller with byte 145 as given.
Script identifyAnswering(std::uint8_t flags, bool answers = true)
{
    return [=](const Sent& sent) {
        if (sent.legacyOpcode() != 0x11 || !answers)
            return failed();
        return good(reply(512, {{145, flags}}));
    };
}

// A property recognisable by the driver's requests.
struct FoundProperty : MemoryManaged {};

std::unique_ptr<ManageableDevice> create(FoundDevice& found, RequestChainNode::Sp driver,
                                         const boost::shared_ptr<MemoryManaged>& property = noProperty)
{
    return std::unique_ptr<ManageableDevice>(HostControllerFactory::instance().create(&found, property, driver));
}

} // namespace

TEST(HostControllerFactory, ItIsOneInstance)
{
    EXPECT_EQ(&HostControllerFactory::instance(), &HostControllerFactory::instance());
}

TEST(HostControllerFactory, RefusedProductsAndDevicesThatAreNoArrayControllersGetNoDevice)
{
    auto* driverNode = new ScriptedDriver(identifyAnswering(0x20));
    const RequestChainNode::Sp driver(driverNode);
    struct Case {
        std::uint8_t peripheral;
        std::string product;
    };
    std::vector<Case> cases = {{0x00, "Beltorn"}, {0x0D, "Beltorn"}};
    for (std::string_view refused : ProductCatalog::refusedHostProducts)
        cases.push_back({0x0C, std::string(refused)});
    for (const Case& c : cases) {
        FoundDevice found;
        found.data = inquiryData(c.peripheral, "TARSEL", c.product);
        EXPECT_EQ(create(found, driver), nullptr) << c.product << " " << +c.peripheral;
        EXPECT_EQ(found.inquiries, 1);
    }
    // None of them got a controller command.
    EXPECT_TRUE(driverNode->sent.empty());
}

// Before, each of these was no device: the driver's node that did not answer was left out
// without a word. Now it is listed: where it sits can be read, nothing of the controller
// itself.
TEST(HostControllerFactory, ControllersWhoseInquiryTellsNothingAreListedUnidentified)
{
    struct Case {
        const char* name;
        std::uint32_t result;
        std::uint8_t scsiStatus;
        std::uint16_t commandStatus;
        std::size_t garbledByte;
    };
    const Case cases[] = {
        {"failed", Result::commandFailed, 0, 0, 0},
        {"timed out", Result::timedOut, 0, 0, 0},
        {"check condition", Result::success, 2, 0, 0},
        {"refused or cut short", Result::success, 0, 2, 0},
        {"a vendor byte changed", Result::success, 0, 0, 9},
        {"a product byte changed", Result::success, 0, 0, 20},
        {"a revision byte changed", Result::success, 0, 0, 32},
    };
    for (const Case& c : cases) {
        auto* driverNode = new ScriptedDriver(identifyAnswering(0x20));
        const RequestChainNode::Sp driver(driverNode);
        FoundDevice found;
        found.result = c.result;
        found.scsiStatus = c.scsiStatus;
        found.commandStatus = c.commandStatus;
        if (c.garbledByte != 0)
            found.data[c.garbledByte] = 0x9B;
        const boost::shared_ptr<MemoryManaged> property(new FoundProperty);
        const std::unique_ptr<ManageableDevice> device = create(found, driver, property);
        ASSERT_NE(device, nullptr) << c.name;
        EXPECT_EQ(device->objectType(), ObjectType::hostController);
        using Unidentified = RequestingDevice<Hardware::UnidentifiedDevice, ObjectType::hostController>;
        RequestChainNode* head = dynamic_cast<Unidentified&>(*device).head();
        ASSERT_NE(head, nullptr) << c.name;
        EXPECT_EQ(head->self().get(), head);
        EXPECT_EQ(head->nextNode(), driverNode);
        EXPECT_NE(head->tryGetExternalPropertyInChain<FoundProperty>(), nullptr);
        // Its record is what the driver tells of where it sits, on the PCI bus, with no slot
        // the controller gave.
        REVEVAD_HOST_DEVICE_INFO host{};
        std::uint32_t size = sizeof host;
        EXPECT_EQ(device->funcGetObjInfo(0, &host, &size), Result::success) << c.name;
        EXPECT_EQ(driverNode->hostInfoAskedFor, head);
        EXPECT_EQ(+host.busType, BusType::pci);
        EXPECT_EQ(+host.pciBus, 0x42);
        EXPECT_EQ(+host.slotNumber, 0xFF);
        REVEVAD_TOLK_REQUEST legacy{};
        EXPECT_EQ(device->funcControlObjInfo(1, &legacy, nullptr), Result::notSupported);
        Children children;
        EXPECT_EQ(device->funcDiscover(ObjectType::logicalDisk, children.list), Result::notSupported);
        EXPECT_TRUE(driverNode->sent.empty()) << c.name << ": no controller command";
    }
}

TEST(HostControllerFactory, TheInquiryIsTheStandardOne)
{
    const RequestChainNode::Sp driver(new ScriptedDriver(identifyAnswering(0x20)));
    FoundDevice found;
    const std::unique_ptr<ManageableDevice> device = create(found, driver);
    EXPECT_EQ(found.cdb, (Bytes{0x12, 0, 0, 0, 0x24, 0}));
    EXPECT_EQ(found.direction, 1u);
    EXPECT_EQ(found.senseLength, 17u);
    EXPECT_EQ(found.timeout, 0u);
}

TEST(HostControllerFactory, OnlyExactProductsAreRefused)
{
    const std::string refused(ProductCatalog::refusedHostProducts[0]);
    std::string zeroPadded = refused;
    std::replace(zeroPadded.begin(), zeroPadded.end(), ' ', '\0');
    std::string lowerCase = refused;
    std::transform(lowerCase.begin(), lowerCase.end(), lowerCase.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string& product : {zeroPadded, lowerCase, std::string("Beltorn")}) {
        const RequestChainNode::Sp driver(new ScriptedDriver(identifyAnswering(0)));
        FoundDevice found;
        found.data = inquiryData(0x0C, "TARSEL", "");
        std::copy(product.begin(), product.end(), found.data.begin() + 16);
        EXPECT_NE(create(found, driver), nullptr) << product;
    }
}

TEST(HostControllerFactory, TheFamilyDecidesTheHeadNodeAndOneIdentifyIsSent)
{
    struct Case {
        std::uint8_t flags;
        bool answers;
        std::uint8_t peripheral;
        bool sas;
    };
    const Case cases[] = {
        {0x20, true, 0x0C, true},
        {0x20, true, 0x2C, true},
        {0x00, true, 0x0C, false},
        {0x20, false, 0x0C, false},
    };
    for (const Case& c : cases) {
        auto* driverNode = new ScriptedDriver(identifyAnswering(c.flags, c.answers));
        const RequestChainNode::Sp driver(driverNode);
        FoundDevice found;
        found.data[0] = c.peripheral;
        const boost::shared_ptr<MemoryManaged> property(new FoundProperty);
        const std::unique_ptr<ManageableDevice> device = create(found, driver, property);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->objectType(), ObjectType::hostController);
        using Sas = RequestingDevice<Hardware::DefaultSasHostController, ObjectType::hostController>;
        using Older = RequestingDevice<Hardware::DefaultHostController, ObjectType::hostController>;
        RequestChainNode* head = c.sas ? static_cast<RequestChainNode*>(dynamic_cast<Sas&>(*device).head())
                                       : static_cast<RequestChainNode*>(dynamic_cast<Older&>(*device).head());
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->self().get(), head);
        EXPECT_EQ(head->nextNode(), driverNode);
        EXPECT_NE(head->tryGetExternalPropertyInChain<FoundProperty>(), nullptr);
        ASSERT_EQ(driverNode->sent.size(), 1u);
        EXPECT_EQ(driverNode->sent[0].legacyOpcode(), 0x11);
        // The discarded probe let go of the property: the new head holds one reference.
        EXPECT_EQ(property.use_count(), 2);
    }
}

TEST(HostControllerFactory, AdaptersAreWrappedWithoutARequest)
{
    auto* driverNode = new ScriptedDriver({});
    const RequestChainNode::Sp driver(driverNode);
    const boost::shared_ptr<MemoryManaged> property(new FoundProperty);
    HostControllerFactory& factory = HostControllerFactory::instance();
    const std::unique_ptr<ManageableDevice> pelsk(factory.createPelskHba(property, driver));
    const std::unique_ptr<ManageableDevice> dravo(factory.createDravoHba(property, driver));
    const std::unique_ptr<ManageableDevice> bare(factory.createPelskHba(noProperty, driver));
    EXPECT_TRUE(driverNode->sent.empty());
    for (ManageableDevice* device : {pelsk.get(), dravo.get(), bare.get()}) {
        EXPECT_EQ(device->objectType(), ObjectType::hostController);
        REVEVAD_SCSI_ADDRESSING_INFO address{9, 9, 9};
        std::uint32_t size = sizeof address;
        EXPECT_EQ(device->funcGetObjInfo(0, &address, &size), Result::success);
        EXPECT_EQ(+address.bus + address.target + address.lun, 0);
    }
    auto* head = dynamic_cast<RequestingDevice<Hardware::DefaultPelskHba, ObjectType::hostController>&>(*bare).head();
    EXPECT_EQ(head->tryGetExternalPropertyInChain<FoundProperty>(), nullptr);
    EXPECT_EQ(head->self().get(), head);
    auto* withProperty = dynamic_cast<RequestingDevice<Hardware::DefaultPelskHba, ObjectType::hostController>&>(*pelsk).head();
    EXPECT_NE(withProperty->tryGetExternalPropertyInChain<FoundProperty>(), nullptr);

    REVEVAD_PRESENCE_INFO presence{1};
    std::uint32_t size = sizeof presence;
    EXPECT_EQ(pelsk->funcGetObjInfo(0, &presence, &size), Result::success);
    EXPECT_EQ(+presence.absent, 0);
    // Nothing in the SAS adapter's chain here answers its presence (its driver does).
    EXPECT_EQ(dravo->funcGetObjInfo(0, &presence, &size), Result::notSupported);
    // Neither adapter carries legacy commands, controller passthroughs or SCSI requests.
    for (ManageableDevice* device : {pelsk.get(), dravo.get()}) {
        REVEVAD_TOLK_REQUEST legacy{};
        EXPECT_EQ(device->funcControlObjInfo(1, &legacy, nullptr), Result::notSupported);
        REVEVAD_SCSI_REQUEST scsi{};
        EXPECT_EQ(device->funcControlObjInfo(1, &scsi, nullptr), Result::notSupported);
        REVEVAD_PASSTHRU_REQUEST passthrough{};
        EXPECT_EQ(device->funcControlObjInfo(1, &passthrough, nullptr), Result::notSupported);
    }
}

TEST(HostControllerFactory, NonArrayAdaptersAreRefusedWhenTheyAnswerLegacyCommands)
{
    for (bool answers : {true, false}) {
        auto* driverNode = new ScriptedDriver(identifyAnswering(0, answers));
        const RequestChainNode::Sp driver(driverNode);
        const std::unique_ptr<ManageableDevice> device(HostControllerFactory::instance().createHba(noProperty, driver));
        EXPECT_EQ(device == nullptr, answers);
        EXPECT_EQ(driverNode->legacy(0x11).size(), 1u);
        if (!device)
            continue;
        EXPECT_EQ(device->objectType(), ObjectType::nonVantisController);
        // Wrapped round the driver node, which is not an adapter node: nothing answers.
        EXPECT_EQ(device->identifier(), "");
        EXPECT_EQ(device->classType(), 0u);
    }
}

TEST(HostControllerFactory, AnyNodeIsWrappedAsANonArrayAdapter)
{
    for (const RequestChainNode::Sp& node : {RequestChainNode::Sp(), RequestChainNode::Sp(new ScriptedDriver({}))}) {
        const std::unique_ptr<ManageableDevice> device(HostControllerFactory::instance().createHba(node));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->objectType(), ObjectType::nonVantisController);
        EXPECT_EQ(device->identifier(), "");
        EXPECT_EQ(device->classType(), 0u);
        REVEVAD_HOST_DEVICE_INFO host{};
        std::uint32_t size = sizeof host;
        EXPECT_EQ(device->funcGetObjInfo(0, &host, &size), Result::notSupported);
        Children children;
        EXPECT_EQ(device->funcDiscover(ObjectType::nonVantisPhysicalDisk, children.list), Result::notSupported);
        EXPECT_EQ(device->funcOpenObj(), Result::notSupported);
        EXPECT_EQ(device->funcCloseObj(), Result::notSupported);
        REVEVAD_REG_NEW_DISK registration{};
        EXPECT_EQ(device->funcSetObjInfo(0, &registration, &size), Result::notSupported);
        REVEVAD_TOLK_REQUEST legacy{};
        EXPECT_EQ(device->funcControlObjInfo(1, &legacy, nullptr), Result::notSupported);
    }
}
