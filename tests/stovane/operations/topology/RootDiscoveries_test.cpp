/*
 * Runs the discoveries that start at the root and find host controllers, adapters and storage
 * systems, against a fake library model and a scripted router. A test builds a tree of class and
 * child nodes in `model`, attaches information records to them, and where commands are needed has
 * `router` answer by handle and opcode. It then performs the discovery on `root` and checks which
 * nodes became children and with what attributes. Storage systems get a fixture of their own,
 * which describes remote controllers and groups them by chassis serial number. The last tests read
 * a controller's redundancy directly, one mode and status pair at a time.
 */
#include "OperationTestFixture.h"

#include "common/DefaultAllocator.h"
#include "interface/ConfigurationReadNames.h"
#include "operations/identification/ControllerIdentificationTables.h"
#include "operations/identification/WriteAllowedControllerDiscovery.h"
#include "operations/topology/DiscoverFailedArrayController.h"
#include "operations/topology/DiscoverHostBusAdapter.h"
#include "operations/topology/DiscoverNonVantisController.h"
#include "operations/topology/DiscoverStorageSystem.h"
#include "schema/StorageSystem.h"

namespace {

using namespace OperationTest;
using FakeReveVad::Node;
namespace Adapter = Interface::StorageMod::HostBusAdapter;
namespace NonVantis = Interface::StorageMod::NonVantisController;
namespace Storage = Interface::StorageMod::StorageSystem;

// The list of allowed controllers is replaced through a static function, so it is not tied to one
// test's objects. Setting it again in SetUp, disabled and with both lists empty, keeps an earlier
// test from influencing what is found here.
class RootDiscoveries : public OperationFixture {
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        Operations::WriteAllowedControllerDiscovery::replaceAllowedList(Interface::StorageMod::ModRoot::ATTR_VALUE_MASK_TYPE_DISABLED, {}, {});
    }

    std::string uniqueId(const Core::Device& device) { return text(device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID); }
};

// One failed controller has a record with extreme values and a second has no record. The record
// shows which values are published, which are left out, and that an unreadable neighbour does not
// fail the discovery.
TEST_F(RootDiscoveries, FailedControllersAreKeyedByTheirHandle)
{
    Node& hostArray = model->addClass(2);
    Node& failed = model->addChild(hostArray, 0x800B);
    // The subsystem id has its top bit set and is expected as 2147483648, so it must be handled as
    // an unsigned number.
    ReveVad::REVEVAD_HOST_DEVICE_INFO record = pciRecord(4, 0x80000000);
    // The value 0xFFFF means no domain is published, rather than a domain of 65535.
    record.pciDomain = 0xFFFF;
    // One field carries two values. The upper half, 0x1234, is published as lockup code 4660, and
    // the low 0xFF leaves the blade slot without an attribute.
    record.bladeSlot = 0x12340000 | 0x00FF;
    model->setInfo(failed, 1, record);
    Node& unreadable = model->addChild(hostArray, 0x800B);
    (void)unreadable;
    EXPECT_TRUE(perform<Operations::DiscoverFailedArrayController>(*root).IsSuccess());
    const auto children = childrenOf(*root);
    ASSERT_EQ(children.size(), 1U) << "a record that cannot be read gives no child";
    const Core::Device& controller = *children[0];
    // The key comes from the handle of the node, so it does not depend on what the record
    // contains.
    EXPECT_EQ(uniqueId(controller), "FAC:" + std::to_string(TransportTest::handleOf(failed)));
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_SUBSYSTEM_ID), "2147483648");
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_PCI_BUS), "4");
    EXPECT_FALSE(controller.HasAttribute(Adapter::ATTR_NAME_PCI_DOMAIN));
    EXPECT_EQ(text(controller, Controller::ATTR_NAME_SLOT), Controller::ATTR_VALUE_SLOT_UNKNOWN);
    EXPECT_FALSE(controller.HasAttribute(Controller::ATTR_NAME_BLADE_SLOT));
    EXPECT_EQ(text(controller, Interface::StorageMod::FailedArrayController::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE), "4660");
    EXPECT_FALSE(controller.HasAttribute(Controller::ATTR_NAME_CONTROLLER_NAME));
}

TEST_F(RootDiscoveries, AnUnboundLibraryFindsNothingAndOpensNothing)
{
    model->addClass(5);
    // With this status the library counts as not bound. Both discoveries must still succeed, and
    // the count of zero shows they stop before opening an object, although class 5 is there to
    // open.
    model->initStatus = 0x80000003;
    EXPECT_TRUE(perform<Operations::DiscoverNonVantisController>(*root).IsSuccess());
    EXPECT_TRUE(perform<Operations::DiscoverFailedArrayController>(*root).IsSuccess());
    EXPECT_EQ(model->count("ReveVadOpenObject"), 0U);
    EXPECT_TRUE(childrenOf(*root).empty());
}

// Builds an adapter record for the given bus. The tests use it to vary the driver name and the
// presence of drives, while the remaining values are the same for each adapter.
ReveVad::REVEVAD_NONVT_HOST_DEVICE_INFO adapterRecord(std::uint8_t bus, const char* driver, std::uint8_t drives)
{
    ReveVad::REVEVAD_NONVT_HOST_DEVICE_INFO record{};
    record.pciBus = bus;
    // Fills the field to its end and then copies the driver name without its NUL. The text
    // therefore has no terminator, and a reader that relied on one would run on into the fields
    // behind it.
    std::memset(record.deviceName, 'x', sizeof record.deviceName);
    std::memcpy(record.deviceName, driver, std::strlen(driver));
    // The blanks on both sides must be trimmed: the expected text is "host3". It is published as
    // the device name, while the record's `deviceName` is published as the description.
    std::strcpy(record.description, "  host3 ");
    // Non-zero stands for an adapter with drives, which is what lets it join the root.
    record.adapterFlags = drives;
    record.boardId = 0xFFFFFFFF;
    return record;
}

// Four adapters and one failing index are placed so that an adapter to be published comes after
// the ones to be skipped. Finding bus 0x0D shows that the walk goes on past a skipped adapter and
// past an index that fails.
TEST_F(RootDiscoveries, NonArrayAdaptersWithDrivesAndNoUsbJoinTheRoot)
{
    Node& adapters = model->addClass(5);
    model->setInfo(model->addChild(adapters, 0x800C), 16, adapterRecord(0x0A, "mpt3sas", 1));
    model->setInfo(model->addChild(adapters, 0x800C), 16, adapterRecord(0x0B, "mpt3sas", 0));
    // The mixed case in the driver name shows that "usb" is matched without regard to case. The
    // adapter has drives, so the name alone excludes it.
    model->setInfo(model->addChild(adapters, 0x800C), 16, adapterRecord(0x0C, "uSb-storage", 1));
    model->addFailingIndex(adapters, 0x800C, 0x80000007);
    model->setInfo(model->addChild(adapters, 0x800C), 16, adapterRecord(0x0D, "ahci", 1));
    perform<Operations::DiscoverNonVantisController>(*root);
    const auto children = childrenOf(*root);
    ASSERT_EQ(children.size(), 2U) << "no drives and USB adapters are skipped, a failing index too";
    // The key holds the bus as two hex digits, 0A for 10, followed by four zeros, as the record
    // sets nothing else of the address.
    EXPECT_EQ(uniqueId(*children[0]), "NONVTC:0A0000");
    const std::string description = text(*children[0], NonVantis::ATTR_NAME_CONTROLLER_DESCRIPTION);
    EXPECT_EQ(description.size(), 80U) << "an 80-byte name without a NUL is bounded";
    EXPECT_EQ(text(*children[0], NonVantis::ATTR_NAME_CONTROLLER_DEVICE_NAME), "host3");
    EXPECT_EQ(text(*children[0], Controller::ATTR_NAME_SUBSYSTEM_ID), "4294967295");
    EXPECT_EQ(uniqueId(*children[1]), "NONVTC:0D0000");
}

// An array controller is also published as an adapter here, and its port addresses come from the
// subsystem information.
TEST_F(RootDiscoveries, ArrayControllersSeenAsAdaptersPublishTheirPortAddresses)
{
    Node& hostArray = model->addClass(2);
    Node& controller = model->addChild(hostArray, 0x8000);
    model->setInfo(controller, 1, pciRecord(3, 0x0E11409D, 3));
    router.tolk = [&controller](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
        // Answers are tied to the handle of the controller, so a command sent to another handle is
        // refused.
        if (call.handle != TransportTest::handleOf(controller)) {
            return std::nullopt;
        }
        if (call.opcode == SENSE_CONTROLLER_PARAMETERS_OPCODE) {
            return ReplyBuilder(512).reply();
        }
        if (call.opcode == IDENTIFY_CONTROLLER_OPCODE) {
            return ReplyBuilder(512).bit(145, 5).reply();
        }
        if (call.opcode == SENSE_SUBSYSTEM_INFORMATION_OPCODE) {
            ReplyBuilder information(1600);
            // The port count of 200 is far beyond the table, so a reader that trusted it would go
            // on into unrelated bytes and could list them as addresses.
            information.byte(492, 200).byte(493, 1);
            // Two addresses are filled in, 256 bytes apart. The list is expected to hold just
            // these two, so places without an address add no entry.
            information.bytes(708, {0x50, 1, 2, 3, 4, 5, 6, 7});
            information.bytes(964, {0x50, 9, 9, 9, 9, 9, 9, 9});
            return information.reply();
        }
        return std::nullopt;
    };
    EXPECT_TRUE(perform<Operations::DiscoverHostBusAdapter>(*root).IsSuccess());
    const auto children = childrenOf(*root);
    ASSERT_EQ(children.size(), 1U);
    const Core::Device& adapter = *children[0];
    const Core::AttributeValue addresses = adapter.GetValue(Adapter::ATTR_NAME_SAS_ADDRESS);
    // `GetAs` yields a pointer to the value when it has the requested type. The check for null
    // comes first because the size is read through that pointer.
    const auto* list = addresses.GetAs<Common::list<Core::AttributeValue, Common::DefaultAllocator>>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 2U) << "a port count above the table's eight entries reads eight";
    EXPECT_EQ(addresses.toString(), "5001020304050607 5009090909090909");
    EXPECT_EQ(text(adapter, Adapter::ATTR_NAME_STATUS), Adapter::ATTR_VALUE_STATUS_OK);
    EXPECT_EQ(text(adapter, Controller::ATTR_NAME_SLOT), "3b");
    EXPECT_EQ(text(adapter, Adapter::ATTR_NAME_SUBSYSTEM_ID_HEX), "0E11409D");
}

// A fibre port has two records, the general one under 1 and its names under 2. The test checks
// that the name comes from the second.
TEST_F(RootDiscoveries, FibreAdaptersAreNamedByTheirWorldWideNames)
{
    Node& fibre = model->addClass(1);
    Node& port = model->addChild(fibre, 0x8000);
    // The record gives subsystem id 7, yet the adapter is expected to publish 0, both in decimal
    // and as eight hex digits.
    ReveVad::REVEVAD_HOST_DEVICE_INFO record = pciRecord(5, 7);
    record.busType = 3;
    model->setInfo(port, 1, record);
    ReveVad::REVEVAD_FIBRE_DEVICE_INFO names{};
    // Eight bytes become 16 hex digits. The zeros must be kept, as 0x20, 0, 0 has to read
    // "200000".
    const std::uint8_t node[] = {0x20, 0, 0, 0x11, 0x22, 0x33, 0x44, 0x5A};
    std::memcpy(names.nodeWwn, node, sizeof node);
    model->setInfo(port, 2, names);
    perform<Operations::DiscoverHostBusAdapter>(*root);
    const auto children = childrenOf(*root);
    ASSERT_EQ(children.size(), 1U);
    EXPECT_EQ(text(*children[0], Adapter::ATTR_NAME_WWN_NODE), "200000112233445A");
    EXPECT_FALSE(children[0]->HasAttribute(Adapter::ATTR_NAME_BUS_TYPE)) << "bus type 3 has no name in the table";
    EXPECT_EQ(text(*children[0], Controller::ATTR_NAME_SUBSYSTEM_ID), "0");
    EXPECT_EQ(text(*children[0], Adapter::ATTR_NAME_SUBSYSTEM_ID_HEX), "00000000");
}

// Scripts storage systems through their remote controllers. `remoteController` adds a node to the
// model and notes in `remotes` what it should answer, and `script` installs the router function
// that finds the note by handle. Without `script` the nodes exist but their commands get none of
// these answers.
class StorageSystemDiscovery : public RootDiscoveries {
protected:
    // A remote controller of a box, below an adapter of the host.
    void remoteController(Node& host, const char* chassis, const char* controllerSerial, std::uint8_t mode,
                          std::uint8_t status, bool subsystemReadable = true)
    {
        Node& remote = model->addChild(host, 0x8001);
        ReveVad::REVEVAD_REMOTE_DEVICE_INFO record{};
        record.deviceType = 12;
        record.busType = 3;
        // Takes the number of remotes noted so far, before this one is added: the first gets port
        // 0, the second port 1.
        record.port = static_cast<std::uint8_t>(remotes.size());
        // Copies the full width of the field, so the product id returned must be at least that
        // long.
        std::memcpy(record.productId, Operations::storageProductId(9), sizeof record.productId);
        model->setInfo(remote, 6, record);
        remotes.push_back(Remote{&remote, chassis, controllerSerial, mode, status, subsystemReadable});
    }

    void script()
    {
        // The function reads `remotes` at the time of the call, so a test can change a noted
        // remote between two discoveries.
        router.tolk = [this](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
            for (const Remote& remote : remotes) {
                if (call.handle == TransportTest::handleOf(*remote.node)) {
                    return answer(remote, call.opcode);
                }
            }
            // Handles that belong to no remote, such as the host adapter's, get a plain reply to
            // one command and a refusal for the others.
            return call.opcode == SENSE_CONTROLLER_PARAMETERS_OPCODE ? std::optional<RouterReply>(ReplyBuilder(512).reply())
                                                                     : std::nullopt;
        };
    }

    // What one remote controller answers. The texts are kept as pointers, so they have to outlive
    // the test's commands; the tests pass string literals.
    struct Remote {
        Node* node;
        const char* chassis;
        const char* serial;
        std::uint8_t mode;
        std::uint8_t status;
        bool subsystemReadable;
    };

    static std::optional<RouterReply> answer(const Remote& remote, std::uint8_t opcode)
    {
        if (opcode == SENSE_REDUNDANT_PARAMETERS_OPCODE) {
            return ReplyBuilder(512).byte(1, remote.mode).byte(2, remote.status).reply();
        }
        // When the information is marked unreadable, the opcode matches no later branch either and
        // the command ends as refused.
        if (opcode == SENSE_SUBSYSTEM_INFORMATION_OPCODE && remote.subsystemReadable) {
            return ReplyBuilder(1600).text(4, remote.chassis).text(44, remote.serial).reply();
        }
        if (opcode == IDENTIFY_CONTROLLER_OPCODE) {
            // The number 64 comes back as the storage system's largest number of logical drives.
            return ReplyBuilder(512).word(152, 64).reply();
        }
        return std::nullopt;
    }

    std::vector<Remote> remotes;
};

TEST_F(StorageSystemDiscovery, RemoteControllersOfOneBoxGatherActiveFirst)
{
    Node& hostArray = model->addClass(2);
    Node& host = model->addChild(hostArray, 0x8000);
    model->setInfo(host, 1, pciRecord(1, 1));
    // Box B is added before box A, yet A is expected first. The order of children thus follows the
    // key and not the order in which the remotes were found.
    remoteController(host, "B", "CB", 0, 0);
    // Both controllers of box A have mode 0x01. Status 0x00 makes CA1 inactive and 0x04 makes CA2
    // active, so CA2 must move ahead although it is found second.
    remoteController(host, "A", "CA1", 0x01, 0x00);
    remoteController(host, "A", "CA2", 0x01, 0x04);
    remoteController(host, "C", "CC", 0, 0, false);
    script();
    EXPECT_TRUE(perform<Operations::DiscoverStorageSystem>(*root).IsSuccess());
    const auto children = childrenOf(*root);
    ASSERT_EQ(children.size(), 2U) << "a remote whose subsystem information fails joins no storage system";
    EXPECT_EQ(text(*children[0], Storage::ATTR_NAME_CHASSIS_SERIAL_NUMBER), "A") << "key order";
    auto& boxA = dynamic_cast<Schema::StorageSystem&>(*children[0]);
    ASSERT_EQ(boxA.getControllerList().size(), 2U);
    EXPECT_EQ(boxA.getControllerList().begin()->serialNumber, "CA2") << "the active record goes first";
    EXPECT_EQ(text(boxA, Storage::ATTR_NAME_STORAGE_SYSTEM_NAME), Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_CL);
    EXPECT_EQ(static_cast<ConcreteTOLKDevice&>(boxA).getMaxLogicalDrives(), 64);
    // A second run over the same hardware must recognise the two systems by their keys and add no
    // duplicates.
    perform<Operations::DiscoverStorageSystem>(*root);
    EXPECT_EQ(childrenOf(*root).size(), 2U);
}

// Before, a remote controller whose record could not be read, or whose subsystem information
// failed or came back garbled, was left out without a word, or stood under the garbled bytes
// as its chassis serial number. A remote device without a record of remote controllers (a
// switch) is no remote controller and counts for nothing.
TEST_F(StorageSystemDiscovery, RemoteControllersThatCannotBeIdentifiedAreCountedOnTheRoot)
{
    Node& hostArray = model->addClass(2);
    Node& host = model->addChild(hostArray, 0x8000);
    model->setInfo(host, 1, pciRecord(1, 1));
    // Remote A is the good one. Three others count as unidentified: B, whose information is
    // refused; C, whose serial number holds the byte 0x9B; and the node whose record fails. That
    // gives the 3 expected below.
    remoteController(host, "A", "CA", 0, 0);
    remoteController(host, "B", "CB", 0, 0, false);
    remoteController(host, "C\x9B", "CC", 0, 0);
    Node& unread = model->addChild(host, 0x8001);
    model->setInfo(unread, 6, ReveVad::REVEVAD_REMOTE_DEVICE_INFO{}, ReveVad::Result::commandFailed);
    Node& noRemoteController = model->addChild(host, 0x8001);
    // The status tells the two record failures apart: `notSupported` means there is no remote
    // controller here, so this node must not raise the count.
    model->setInfo(noRemoteController, 6, ReveVad::REVEVAD_REMOTE_DEVICE_INFO{}, ReveVad::Result::notSupported);
    script();
    EXPECT_TRUE(perform<Operations::DiscoverStorageSystem>(*root).IsSuccess());
    const auto children = childrenOf(*root);
    ASSERT_EQ(children.size(), 1U);
    EXPECT_EQ(text(*children[0], Storage::ATTR_NAME_CHASSIS_SERIAL_NUMBER), "A");
    const char* count = Interface::StorageMod::ModRoot::ATTR_NAME_UNIDENTIFIED_REMOTE_CONTROLLERS;
    ASSERT_TRUE(root->HasPrivateAttribute(count));
    EXPECT_EQ(root->GetPrivateValue(count).toString(), "3");

    // Index 1 is box B and index 2 is box C, in the order they were added. Both are repaired, and
    // the unread node now reports `notSupported`, so nothing is left to count.
    remotes[1].subsystemReadable = true;
    remotes[2].chassis = "C";
    model->setInfo(unread, 6, ReveVad::REVEVAD_REMOTE_DEVICE_INFO{}, ReveVad::Result::notSupported);
    script();
    perform<Operations::DiscoverStorageSystem>(*root);
    EXPECT_EQ(childrenOf(*root).size(), 3U);
    // With nothing unidentified the attribute must be gone; it does not stay with a value of 0.
    EXPECT_FALSE(root->HasPrivateAttribute(count)) << "a discovery that identifies them all";
}

// One mode and status pair and whether a controller that reports it counts as active.
struct RedundancyCase {
    std::uint8_t mode;
    std::uint8_t status;
    bool active;
};

// GoogleTest finds this function by the type's namespace and uses it to describe a failing case.
// The casts are needed because a `std::uint8_t` would be printed as a character.
void PrintTo(const RedundancyCase& c, std::ostream* out) { *out << "mode " << unsigned(c.mode) << ", status " << unsigned(c.status); }

class ControllerRedundancy : public OperationFixture, public testing::WithParamInterface<RedundancyCase> {};

TEST_P(ControllerRedundancy, TheModeAndStatusSayWhetherTheControllerIsActive)
{
    // The mode is in byte 1, the status in byte 2 and the slot in byte 8. Handle 3 must match the
    // one given to the device below, or the script would not answer it.
    router.onTolk(3, SENSE_REDUNDANT_PARAMETERS_OPCODE,
                  ReplyBuilder(512).byte(1, GetParam().mode).byte(2, GetParam().status).byte(8, 1).reply());
    ConcreteTOLKDevice device(3, 1, 32, 128);
    // Both results start with values other than an active controller in slot 1 would give, so
    // these have to be written by the call.
    bool active = false;
    std::uint8_t slot = 0;
    Operations::readControllerRedundancy(device, active, slot);
    EXPECT_EQ(active, GetParam().active);
    EXPECT_EQ(slot, 1);
}

// Status matters for mode 0x01: 0x04 makes it active and 0 does not. With status 0, modes 0x10 and
// 0 are active and 0x20 is not.
INSTANTIATE_TEST_SUITE_P(Modes, ControllerRedundancy,
                         testing::Values(RedundancyCase{0x10, 0, true}, RedundancyCase{0x01, 0x04, true},
                                         RedundancyCase{0x01, 0, false}, RedundancyCase{0x20, 0, false},
                                         RedundancyCase{0, 0, true}));

}  // namespace
