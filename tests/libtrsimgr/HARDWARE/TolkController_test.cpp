// The legacy-command controller base: its drive discoveries with the addresses it works
// out, and what it answers for its drives (SCSI address, presence, legacy index).
#include <gtest/gtest.h>

#include "HARDWARE/ScriptedDriver.h"
#include "libtrsimgr/HARDWARE/DefaultHostController.h"
#include "platform/ProductCatalog.h"

using namespace HardwareTest;
using namespace ReveVad;

namespace {

using HostChain = ScriptedChain<Hardware::DefaultHostController, ObjectType::hostController>;

// An identify-controller reply of 512 bytes with the given bytes set and 16 drives per bus.
Bytes identifyReply(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes = {})
{
    Bytes data = reply(512, {{53, 16}});
    for (const auto& [at, value] : bytes)
        data[at] = value;
    return data;
}

// A controller that answers identify controller with `identify`, identify logical drive for
// the numbers in `logicalDrives`, INQUIRY with `product`, and everything else by `other`.
struct LegacyController {
    Bytes identify = identifyReply();
    std::vector<unsigned> logicalDrives;
    std::string product = "Beltorn";
    std::function<Answer(const Sent&)> other;

    Answer operator()(const Sent& sent) const
    {
        if (sent.legacyOpcode() == 0x11)
            return good(identify);
        if (sent.legacyOpcode() == 0x10)
            return identifyLogicalDrive(sent, logicalDrives);
        if (!sent.isLegacy() && sent.cdb[0] == 0x12)
            return good(inquiryData(0x0C, "TARSEL", product));
        return other ? other(sent) : failed();
    }
};

std::uint32_t discover(ManageableDevice& device, std::uint32_t type, Children& children)
{
    return device.funcDiscover(type, children.list);
}

} // namespace

TEST(TolkController, TheLogicalDriveWalkStopsAtTheCountOrAfterNumber255)
{
    struct Case {
        std::uint8_t configured;
        std::vector<unsigned> present;
        std::size_t identifiesSent;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {2, {0, 7}, 8, {"ldrive 0", "ldrive 7"}},
        {2, {0, 7, 9}, 8, {"ldrive 0", "ldrive 7"}},
        {0, {0}, 0, {}},
        // Fewer drives answer than the count says: the 8-bit numbers are all asked once.
        {3, {5}, 256, {"ldrive 5"}},
        {1, {255}, 256, {"ldrive 255"}},
    };
    for (const Case& c : cases) {
        LegacyController controller;
        controller.identify[0] = c.configured;
        controller.logicalDrives = c.present;
        HostChain chain(controller, noProperty);
        Children children;
        EXPECT_EQ(discover(chain.device, ObjectType::logicalDisk, children), Result::success);
        EXPECT_EQ(chain.driverNode->legacy(0x10).size(), c.identifiesSent);
        EXPECT_EQ(children.identifiers(), c.found);
        for (ManageableDevice* drive : children.list)
            EXPECT_EQ(drive->objectType(), ObjectType::logicalDisk);
    }
}

TEST(TolkController, LocalLogicalDrivesAreTheSameAndKeepTheirIdentifier)
{
    LegacyController controller;
    controller.identify[0] = 1;
    controller.logicalDrives = {4};
    HostChain chain(controller, noProperty);
    Children children;
    EXPECT_EQ(discover(chain.device, ObjectType::logicalDiskLocal, children), Result::success);
    ASSERT_EQ(children.list.size(), 1u);
    EXPECT_EQ(children[0].objectType(), ObjectType::logicalDisk);
    auto* drive = dynamic_cast<RequestingDevice<Hardware::DefaultLogicalDrive, ObjectType::logicalDisk>&>(children[0]).head();
    EXPECT_EQ(drive->uniqueId(), "04000000000000000000000000000000");
    EXPECT_FALSE(drive->external());
    REVEVAD_SCSI_ADDRESSING_INFO address{};
    EXPECT_EQ(info(children[0], address), Result::success);
    EXPECT_EQ(+address.bus, 0);
    EXPECT_EQ(+address.target, 4);
    EXPECT_EQ(+address.lun, 0);
}

TEST(TolkController, AFailedIdentifyOrAnUnknownTypeFindsNothing)
{
    LegacyController controller;
    controller.identify[0] = 2;
    controller.logicalDrives = {0, 1};
    HostChain failing([](const Sent&) { return failed(); }, noProperty);
    for (std::uint32_t type : {ObjectType::logicalDisk, ObjectType::physicalDisk, ObjectType::tape}) {
        Children children;
        EXPECT_EQ(failing.head->DefaultTolkController::discover(nullptr, type, children.list), Result::success);
        EXPECT_TRUE(children.list.empty());
    }
    HostChain chain(controller, noProperty);
    Children children;
    EXPECT_EQ(chain.head->DefaultTolkController::discover(nullptr, ObjectType::diskExtent, children.list),
              Result::notSupported);
    EXPECT_TRUE(children.list.empty());
}

TEST(TolkController, PhysicalDrivesGetTheAddressTheirIdentifyReplyTells)
{
    struct Case {
        unsigned bit;
        bool identifyGood;
        std::uint8_t mode, kind, split;
        std::uint32_t number;
        REVEVAD_SCSI_ADDRESSING_INFO address;
    };
    const Case cases[] = {
        {0, true, 0, 0, 0, 0x80, {0, 0, 0}},
        {127, true, 0, 0, 0, 0xFF, {7, 15, 0}},
        {0x13, false, 3, 3, 2, 0x93, {1, 3, 0}},
        {0x13, true, 3, 3, 2, 0x93, {0, 0x13, 0}},
        {0x13, true, 3, 3, 0, 0x93, {1, 3, 0}},
        {0x13, true, 1, 4, 1, 0x93, {0, 0x13, 0}},
        {0x13, true, 1, 2, 1, 0x93, {1, 3, 0}},
        {0x13, true, 2, 3, 2, 0x93, {1, 3, 0}},
    };
    for (const Case& c : cases) {
        LegacyController controller;
        controller.identify[54 + c.bit / 8] = static_cast<std::uint8_t>(1 << (c.bit % 8));
        controller.other = [&](const Sent& sent) {
            if (sent.legacyOpcode() != 0x15)
                return failed();
            Answer answer = good(reply(1792, {{120, c.mode}, {1, c.kind}, {105, c.split}}));
            answer.commandStatus = c.identifyGood ? 0 : 4;
            return answer;
        };
        HostChain chain(controller, noProperty);
        Children children;
        EXPECT_EQ(discover(chain.device, ObjectType::physicalDisk, children), Result::success);
        ASSERT_EQ(children.list.size(), 1u) << c.bit;
        EXPECT_EQ(children[0].identifier(), "pdrive " + std::to_string(c.number));
        const std::vector<Sent> identifies = chain.driverNode->legacy(0x15);
        ASSERT_EQ(identifies.size(), 1u);
        EXPECT_EQ(LegacyCdb(identifies[0]).unit, c.number);
        EXPECT_EQ(LegacyCdb(identifies[0]).address, c.number << 24);
        EXPECT_EQ(identifies[0].dataLength, 1792u);
        REVEVAD_SCSI_ADDRESSING_INFO address{};
        EXPECT_EQ(info(children[0], address), Result::success);
        EXPECT_EQ(+address.bus, +c.address.bus) << c.bit << " " << +c.mode;
        EXPECT_EQ(+address.target, +c.address.target) << c.bit << " " << +c.mode;
        EXPECT_EQ(+address.lun, +c.address.lun) << c.bit << " " << +c.mode;
        REVEVAD_TOLK_INFO index{};
        EXPECT_EQ(info(children[0], index), Result::success);
        EXPECT_EQ(+index.driveIndex, c.number);
    }
}

TEST(TolkController, TheListedExternalControllersTakeTheDriveIndexAsCommandAddress)
{
    for (std::string_view product : ProductCatalog::directlyIndexedExternalControllers) {
        LegacyController controller;
        controller.product = std::string(product);
        controller.identify[54] = 0x03;
        controller.other = [](const Sent&) { return good(reply(1792)); };
        HostChain chain(controller, noProperty);
        Children children;
        EXPECT_EQ(discover(chain.device, ObjectType::physicalDisk, children), Result::success);
        const std::vector<Sent> identifies = chain.driverNode->legacy(0x15);
        ASSERT_EQ(identifies.size(), 2u);
        EXPECT_EQ(LegacyCdb(identifies[0]).address, 0x80u) << product;
        EXPECT_EQ(LegacyCdb(identifies[1]).address, 0x81u) << product;
        // Presence asks every controller alike.
        REVEVAD_PRESENCE_INFO presence{};
        EXPECT_EQ(info(children[1], presence), Result::success);
        EXPECT_EQ(LegacyCdb(chain.driverNode->legacy(0x15).back()).address, 0x81000000u);
    }
    LegacyController blank;
    blank.product = std::string(16, ' ');
    blank.identify[54] = 0x01;
    blank.other = [](const Sent&) { return good(reply(1792)); };
    HostChain chain(blank, noProperty);
    Children children;
    discover(chain.device, ObjectType::physicalDisk, children);
    EXPECT_EQ(LegacyCdb(chain.driverNode->legacy(0x15).at(0)).address, 0x80000000u);
}

TEST(TolkController, ZeroDrivesPerBusStopsPhysicalAndTapeDiscovery)
{
    LegacyController controller;
    controller.identify[53] = 0;
    controller.identify[54] = 0xFF;
    controller.identify[86] = 0xFF;
    HostChain chain(controller, noProperty);
    Children children;
    EXPECT_EQ(chain.head->discoverPhysicalDisk(children.list), Result::notInitialised);
    EXPECT_EQ(chain.head->discoverTapeDrive(children.list), Result::notInitialised);
    EXPECT_TRUE(children.list.empty());
    EXPECT_TRUE(chain.driverNode->legacy(0x15).empty());
    EXPECT_TRUE(chain.driverNode->legacy(0x92).empty());
}

TEST(TolkController, TapeDrivesAreThoseThatAnswerAsTapes)
{
    struct Case {
        std::uint8_t type;
        bool commandGood;
        bool tape;
    };
    const Case cases[] = {
        {0x01, true, true}, {0x81, true, true}, {0x01, false, false}, {0x05, false, true},
        {0x85, true, true}, {0x08, true, false}, {0x00, true, false},
    };
    for (const Case& c : cases) {
        LegacyController controller;
        controller.identify[86] = 0x20;
        controller.other = [&](const Sent& sent) {
            if (sent.legacyOpcode() != 0x92)
                return failed();
            Answer answer = good(reply(802, {{280, c.type}}));
            answer.commandStatus = c.commandGood ? 0 : 4;
            return answer;
        };
        HostChain chain(controller, noProperty);
        Children children;
        EXPECT_EQ(discover(chain.device, ObjectType::tape, children), Result::success);
        const std::vector<Sent> inquiries = chain.driverNode->legacy(0x92);
        ASSERT_EQ(inquiries.size(), 1u);
        EXPECT_EQ(LegacyCdb(inquiries[0]).address, 0x85000000u);
        EXPECT_EQ(LegacyCdb(inquiries[0]).unit, 0u);
        EXPECT_EQ(inquiries[0].dataLength, 802u);
        ASSERT_EQ(children.list.size(), c.tape ? 1u : 0u) << std::hex << +c.type;
        if (!c.tape)
            continue;
        EXPECT_EQ(children[0].identifier(), "tape 5");
        EXPECT_EQ(children[0].objectType(), ObjectType::tape);
        REVEVAD_SCSI_ADDRESSING_INFO address{};
        EXPECT_EQ(info(children[0], address), Result::success);
        EXPECT_EQ(+address.bus, 0);
        EXPECT_EQ(+address.target, 5);
        EXPECT_EQ(+address.lun, 0x85);
        REVEVAD_TOLK_INFO index{};
        EXPECT_EQ(info(children[0], index), Result::success);
        EXPECT_EQ(+index.driveIndex, 0x85u);
        // The controller answers no presence for its tape drives.
        REVEVAD_PRESENCE_INFO presence{};
        EXPECT_EQ(info(children[0], presence), Result::notSupported);
    }
}

TEST(TolkController, PresenceIsAskedOfTheControllerEachTime)
{
    bool answering = true;
    LegacyController controller;
    controller.identify[0] = 1;
    controller.logicalDrives = {0x0A};
    controller.identify[54 + 0x15 / 8] = 1 << (0x15 % 8);
    controller.other = [&](const Sent& sent) {
        if (!answering)
            return failed();
        return good(reply(sent.dataLength));
    };
    HostChain chain([&](const Sent& sent) {
        if (!answering && sent.legacyOpcode() != 0x11 && sent.legacyOpcode() != 0x10)
            return failed();
        return controller(sent);
    }, noProperty);
    Children logical;
    Children physical;
    discover(chain.device, ObjectType::logicalDisk, logical);
    discover(chain.device, ObjectType::physicalDisk, physical);
    ASSERT_EQ(logical.list.size(), 1u);
    ASSERT_EQ(physical.list.size(), 1u);
    for (bool answers : {true, false}) {
        answering = answers;
        for (ManageableDevice* device : std::vector<ManageableDevice*>{&chain.device, &logical[0], &physical[0]}) {
            REVEVAD_PRESENCE_INFO presence{7};
            EXPECT_EQ(info(*device, presence), Result::success);
            EXPECT_EQ(+presence.absent, answers ? 0 : 1) << device->identifier();
        }
    }
    const Sent status = chain.driverNode->legacy(0x12).back();
    EXPECT_EQ(LegacyCdb(status).unit, 0x0Au);
    EXPECT_EQ(status.dataLength, 1024u);
    const Sent identify = chain.driverNode->legacy(0x15).back();
    EXPECT_EQ(LegacyCdb(identify).unit, 0x95u);
    EXPECT_EQ(LegacyCdb(identify).address, 0x95000000u);
    // The controller's own presence is a standard INQUIRY.
    EXPECT_EQ(chain.driverNode->scsi(0x12).back().cdb, (Bytes{0x12, 0, 0, 0, 0x24, 0}));
}

TEST(TolkController, LegacyRequestsOfTheDeviceObjectGoThroughTheController)
{
    HostChain chain([](const Sent& sent) {
        Answer answer = good(reply(sent.dataLength, {{0, 0x5A}}));
        answer.commandStatus = 0x21;
        return answer;
    }, noProperty);
    std::uint8_t data[64] = {};
    REVEVAD_TOLK_REQUEST request{};
    request.command = 0x65;
    request.unitSelector = 2;
    request.dataBuffer = data;
    request.dataLength = sizeof data;
    EXPECT_EQ(chain.device.funcControlObjInfo(1, &request, nullptr), Result::success);
    EXPECT_EQ(+request.commandStatus, 0x21);
    EXPECT_EQ(+data[0], 0x5A);
    const Sent& sent = chain.driverNode->sent.at(0);
    EXPECT_EQ(sent.lun, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(sent.cdb, (Bytes{0x26, 2, 0, 0, 0, 0, 0x65, 0, 64, 0}));
    EXPECT_EQ(sent.owner, chain.head);
    REVEVAD_SCSI_ADDRESSING_INFO address{9, 9, 9};
    EXPECT_EQ(chain.head->DefaultTolkController::funcGetObjInfo(0, &address, nullptr), Result::success);
    EXPECT_EQ(+address.bus + address.target + address.lun, 0);
}

TEST(TolkController, TheProductIdIsSixteenBytesOfWhatItIsGiven)
{
    HostChain chain(LegacyController(), noProperty);
    EXPECT_EQ(chain.head->productId(), "");
    const char given[] = "Dunhold FC Shelf and more";
    chain.head->SetProductId(given);
    EXPECT_EQ(chain.head->productId(), "Dunhold FC Shelf");
}
