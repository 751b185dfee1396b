/*
 * Checks how array controllers are discovered, both those of the host and those of a storage
 * system, and how their firmware version is read and shown. For host controllers a test calls
 * hostController() for each device in the fake library, then script() to route commands to the
 * matching replies, then performs the discovery on the root and inspects the children. Storage
 * system controllers come from records handed to the system instead, with a router that answers
 * identify only. The allowed list is static state of another operation, so SetUp() resets it
 * before each test.
 */
#include "OperationTestFixture.h"

#include "operations/identification/ControllerIdentificationTables.h"
#include "operations/identification/WriteAllowedControllerDiscovery.h"
#include "operations/topology/DiscoverArrayController.h"
#include "schema/StorageSystem.h"

namespace {

using namespace OperationTest;
using FakeReveVad::Node;

// The board id the tables name QUORVEL.
constexpr std::uint32_t KNOWN_BOARD = 236011632;
constexpr std::uint32_t UNKNOWN_BOARD = 12345;

class ArrayControllerDiscovery : public OperationFixture {
protected:
    // A controller of the library's host-array class with its host-device record; it answers
    // the parameters read of the iterator, and the scripted subsystem and identify replies.
    IMHandle hostController(const ReveVad::REVEVAD_HOST_DEVICE_INFO& record, const char* serial, const char* firmware)
    {
        Node& node = model->addChild(*hostArray, 0x8000);
        model->setInfo(node, 1, record);
        nodes.push_back(&node);
        replies.push_back({serial, firmware});
        return 0;
    }

    void script()
    {
        // The nodes are searched when a command arrives, not when the router is set, so a
        // controller added after script() would be answered too. A handle that matches no node
        // gets no reply.
        router.tolk = [this](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                if (call.handle == TransportTest::handleOf(*nodes[i])) {
                    return replyOf(i, call.opcode);
                }
            }
            return std::nullopt;
        };
    }

    std::optional<RouterReply> replyOf(std::size_t index, std::uint8_t opcode)
    {
        // Every controller answers this read with an all-zero record, whatever its entry in
        // replies holds, so a null serial or firmware makes only its own command fail.
        if (opcode == SENSE_CONTROLLER_PARAMETERS_OPCODE) {
            return ReplyBuilder(512).reply();
        }
        if (opcode == SENSE_SUBSYSTEM_INFORMATION_OPCODE && replies[index].serial != nullptr) {
            return ReplyBuilder(1600).text(44, replies[index].serial).reply();
        }
        // The firmware text sits at byte 5. The 256 at byte 156 is what the first test expects
        // back as the maximum number of physical drives.
        if (opcode == IDENTIFY_CONTROLLER_OPCODE && replies[index].firmware != nullptr) {
            return ReplyBuilder(512).text(5, replies[index].firmware).word(152, 64).word(156, 256).reply();
        }
        return std::nullopt;
    }

    void SetUp() override
    {
        // The base class has to run first, because the next line already uses the model, and
        // hostController() in turn needs hostArray to be set.
        OperationFixture::SetUp();
        hostArray = &model->addClass(2);
        // One of the tests enables the list with a model that matches no controller here. Without
        // this reset the tests that run after it in the same process would find no children.
        Operations::WriteAllowedControllerDiscovery::replaceAllowedList(Interface::StorageMod::ModRoot::ATTR_VALUE_MASK_TYPE_DISABLED, {}, {});
    }

    struct Replies {
        const char* serial;
        const char* firmware;
    };
    Node* hostArray = nullptr;
    std::vector<Node*> nodes;
    std::vector<Replies> replies;
};

// The blanks around the serial are trimmed, so "  ABC123  " gives the key "AC:ABC123". The board
// that is not in the tables is skipped without an error: the result is still a success.
TEST_F(ArrayControllerDiscovery, KnownControllersJoinTheRootWithTheirIdentity)
{
    hostController(pciRecord(10, KNOWN_BOARD, 3), "  ABC123  ", "0250");
    hostController(pciRecord(11, UNKNOWN_BOARD), "XYZ", "0100");
    script();
    const Core::OperationReturn result = perform<Operations::DiscoverArrayController>(*root);
    EXPECT_TRUE(result.IsSuccess());
    const auto children = childrenOf(*root);
    ASSERT_EQ(children.size(), 1U) << "an unknown board creates no child";
    const Core::Device& controller = *children[0];
    EXPECT_EQ(text(controller, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "AC:ABC123");
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_LOCATION), Controller::ATTR_VALUE_LOCATION_LOCAL);
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_BUS_TYPE), Controller::ATTR_VALUE_BUS_TYPE_PCI);
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_SLOT), "3");
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_PCI_BUS), "10");
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_SUBSYSTEM_ID), "236011632");
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_CONTROLLER_NAME), Controller::ATTR_VALUE_CONTROLLER_NAME_QUORVEL);
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_FIRMWARE_VERSION), "0250") << "not of the Zoq Kestov family";
    EXPECT_FALSE(controller.HasAttribute(Controller::ATTR_NAME_BLADE_SLOT));
    const auto& typed = dynamic_cast<const Schema::ArrayController&>(controller);
    // The cast to a reference throws if the child is of another type, which fails the test. The
    // const_cast is needed because the getter is not const.
    EXPECT_EQ(const_cast<Schema::ArrayController&>(typed).getMaxPhysicalDrives(), 256) << "limits come from identify";
}

// Without a serial the key is built from the slot, as in "AC:slot_5". Without a slot either it is
// built from the PCI address: bus 0x0A prints in decimal as 10, followed by 0 and function 1,
// giving "AC:10_0_1". A domain of 0xFFFF counts as unknown and is not published.
TEST_F(ArrayControllerDiscovery, KeysFallBackToSlotAndPciAddress)
{
    hostController(pciRecord(10, KNOWN_BOARD, 5), nullptr, "0100");
    ReveVad::REVEVAD_HOST_DEVICE_INFO noSlot = pciRecord(0x0A, KNOWN_BOARD);
    noSlot.pciDomain = 0xFFFF;
    noSlot.pciFunction = 1;
    hostController(noSlot, nullptr, "0100");
    script();
    perform<Operations::DiscoverArrayController>(*root);
    const auto children = childrenOf(*root);
    ASSERT_EQ(children.size(), 2U);
    EXPECT_EQ(text(*children[0], Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "AC:slot_5");
    EXPECT_EQ(text(*children[1], Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "AC:10_0_1");
    EXPECT_FALSE(children[1]->HasAttribute(Interface::StorageMod::HostBusAdapter::ATTR_NAME_PCI_DOMAIN));
}

// The null firmware leaves identify unanswered after the controller has already been recognised.
// The child therefore stays, only without a version, and the low-level status in the result tells
// the caller that something was missed.
TEST_F(ArrayControllerDiscovery, AFailedFirmwareReadKeepsTheControllerAndReportsTheFailure)
{
    hostController(pciRecord(10, KNOWN_BOARD), "S1", nullptr);
    script();
    const Core::OperationReturn result = perform<Operations::DiscoverArrayController>(*root);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(result.HasAttribute(Interface::MAVEMod::OperationReturn::ATTR_NAME_LOW_LEVEL_STATUS));
    ASSERT_EQ(childrenOf(*root).size(), 1U);
    EXPECT_FALSE(childrenOf(*root)[0]->HasAttribute(Controller::ATTR_NAME_FIRMWARE_VERSION));
}

// The second run finds the same serial and so the same key, and must not add the controller again.
TEST_F(ArrayControllerDiscovery, RunningTwiceLeavesOneChildPerController)
{
    hostController(pciRecord(10, KNOWN_BOARD), "S1", "0100");
    script();
    perform<Operations::DiscoverArrayController>(*root);
    perform<Operations::DiscoverArrayController>(*root);
    EXPECT_EQ(childrenOf(*root).size(), 1U);
}

// A controller kept out by the list is no failure, so the result is a success with no children.
// The list remains enabled when the test ends; the next SetUp() switches it off.
TEST_F(ArrayControllerDiscovery, AnAllowedListWithoutTheModelCreatesNoChild)
{
    hostController(pciRecord(10, KNOWN_BOARD), "S1", "0100");
    script();
    Operations::WriteAllowedControllerDiscovery::replaceAllowedList(Interface::StorageMod::ModRoot::ATTR_VALUE_MASK_TYPE_ENABLED, {"OTHER"}, {});
    EXPECT_TRUE(perform<Operations::DiscoverArrayController>(*root).IsSuccess());
    EXPECT_TRUE(childrenOf(*root).empty());
}

// The controllers of a storage system come from its controller records.
TEST_F(ArrayControllerDiscovery, StorageSystemControllersAreKeyedByNameAndPort)
{
    Schema::StorageSystem::ControllerInfo first;
    first.handle = 41;
    first.active = true;
    first.serialNumber = "CTRL";
    first.hbaPort = 1;
    // Both records share the serial "CTRL", so the port is what keeps their keys apart: the first
    // becomes "AC:CTRL_P1". The copy has to come after the first record is filled in.
    Schema::StorageSystem::ControllerInfo second = first;
    second.handle = 42;
    second.hbaPort = 2;
    auto* system = new Schema::StorageSystem(first, 32, 128, "BOX1", Operations::storageProductId(9),
                                             Controller::ATTR_VALUE_BUS_TYPE_SCSI);
    // The shared pointer takes over the system and the root keeps it alive, which is why the raw
    // pointer can still be used below.
    root->PublishDevice(Common::shared_ptr<Core::Device>(system));
    system->addController(second);
    router.tolk = [](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
        if (call.opcode == IDENTIFY_CONTROLLER_OPCODE) {
            return ReplyBuilder(512).text(5, "0250").reply();
        }
        return std::nullopt;
    };
    perform<Operations::DiscoverArrayController>(*system);
    const auto children = childrenOf(*system);
    ASSERT_EQ(children.size(), 2U);
    EXPECT_EQ(text(*children[0], Controller::ATTR_NAME_HBA_PORT), "1");
    EXPECT_EQ(text(*children[1], Controller::ATTR_NAME_HBA_PORT), "2");
    EXPECT_EQ(text(*children[0], Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), "AC:CTRL_P1");
    EXPECT_EQ(text(*children[0], Controller::ATTR_NAME_LOCATION), Controller::ATTR_VALUE_LOCATION_REMOTE);
    EXPECT_EQ(text(*children[0], Controller::ATTR_NAME_CONTROLLER_NAME), Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_CL);
}

struct FirmwareCase {
    const char* controllerName;
    const char* revision;
    const char* shown;
};

// GoogleTest finds this overload by argument lookup and uses it to name a failing case; without it
// the structure would be printed as raw bytes.
void PrintTo(const FirmwareCase& c, std::ostream* out) { *out << c.controllerName << " " << c.revision; }

class FirmwareVersion : public OperationFixture, public testing::WithParamInterface<FirmwareCase> {};

TEST_P(FirmwareVersion, IsShownByFamily)
{
    constexpr IMHandle HANDLE = 21;
    Schema::ArrayController& controller = addController(HANDLE);
    // The controller name decides how the revision is shown, so it has to be published before the
    // version is read.
    controller.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_CONTROLLER_NAME, GetParam().controllerName));
    router.onTolk(HANDLE, IDENTIFY_CONTROLLER_OPCODE, ReplyBuilder(512).text(5, GetParam().revision).reply());
    EXPECT_TRUE(Operations::DiscoverArrayController::readFirmwareVersion(controller).IsSuccess());
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_FIRMWARE_VERSION), GetParam().shown);
}

// For the SAS family four digits are split before the last two and a leading zero is dropped:
// "0250" becomes "2.50" and "1234" becomes "12.34". "12  " is not four digits and stays as it is,
// blanks included, and the other family shows "0250" untouched.
INSTANTIATE_TEST_SUITE_P(
    Families, FirmwareVersion,
    testing::Values(FirmwareCase{Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS, "0250", "2.50"},
                    FirmwareCase{Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS, "1234", "12.34"},
                    FirmwareCase{Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS, "12  ", "12  "},
                    FirmwareCase{Controller::ATTR_VALUE_CONTROLLER_NAME_QUORVEL, "0250", "0250"}));

// Before, the revision of a reply whose bytes were changed on the way was shown as the
// firmware version (a storage system's "Firmware Version: \x8f\x83\xe4\xec").
TEST_F(ArrayControllerDiscovery, AnIdentifyReplyThatDoesNotHoldTogetherNamesNoFirmware)
{
    constexpr IMHandle HANDLE = 22;
    Schema::ArrayController& controller = addController(HANDLE);
    controller.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_QUORVEL));
    // The four bytes are all 0x80 or above and thus outside ASCII, so they can't be a revision
    // text. The test looks only at the missing attribute and leaves the returned status open.
    router.onTolk(HANDLE, IDENTIFY_CONTROLLER_OPCODE, ReplyBuilder(512).bytes(5, {0x8F, 0x83, 0xE4, 0xEC}).reply());
    Operations::DiscoverArrayController::readFirmwareVersion(controller);
    EXPECT_FALSE(controller.HasAttribute(Controller::ATTR_NAME_FIRMWARE_VERSION));
}

}  // namespace
