/*
 * Runs three discoveries that walk a controller's list of physical devices, for expanders,
 * external controllers and enclosure processors, against a scripted router. The fixture answers
 * the list command from `luns` and the identify command from `devices`, so a test describes the
 * hardware by filling those two members before it calls `perform`. It then compares the children
 * and attributes published on the controller, or on an enclosure below it. Further tests spoil a
 * reply and check the mark left for an incomplete read, and the last one takes device numbers from
 * a storage system's bus parameters instead of a list.
 */
#include "OperationTestFixture.h"

#include "operations/framework/UnreadInformation.h"
#include "operations/topology/DiscoverExpander.h"
#include "operations/topology/DiscoverExternalArrayController.h"
#include "operations/topology/DiscoverSEP.h"
#include "schema/ArrayController.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"

#include <functional>
#include <map>
#include <optional>

namespace {

using namespace OperationTest;
namespace Expander = Interface::StorageMod::Expander;
namespace External = Interface::StorageMod::ExternalArrayController;
namespace SEP = Interface::StorageMod::SEP;

// Scripts are looked up by handle and opcode, so a test that replaces a script of SetUp has to
// register it under this same handle.
constexpr IMHandle CONTROLLER = 7;

// An identify-physical-drive reply of a device behind the controller.
struct Identified {
    // With this default the tests expect the device below the controller itself; a device with box
    // index 2 is left for the enclosure of that index.
    std::uint8_t boxIndex = 0xFF;
    const char* port = "1E";
    std::uint8_t box = 3;
    bool fails = false;
    std::uint8_t activePath = 0;
    // The one test that sets this pairs 0x04 with active path 2, which is the bit 1 << 2.
    std::uint8_t pathsPresent = 0;
    const char* product = "PRODUCT";
};

// Lays the device's values out at the byte offsets where the discoveries look for them. The tests'
// expected strings depend on these offsets, so moving one breaks the attribute read from it.
ReplyBuilder identifyReply(const Identified& device)
{
    ReplyBuilder reply(2048);
    reply.text(12, "ABC").text(20, device.product).text(92, "FW1").text(112, device.port).byte(114, device.box);
    // These eight bytes come back as the WWID text "500000001234567A", two hex digits for each
    // byte.
    reply.bytes(142, {0x50, 0, 0, 0, 0x12, 0x34, 0x56, 0x7A}).byte(1220, device.boxIndex);
    // Path ports are two characters wide, so the active path selects the offset: path 0 puts "2E"
    // at 1739, path 2 puts it at 1739 + 2 * 2 = 1743.
    reply.byte(1736, device.pathsPresent).byte(1738, device.activePath).text(1739 + 2 * device.activePath, "2E");
    // This table has one byte for each path: path 2 lands at 1755 + 2 = 1757.
    reply.byte(1755 + device.activePath, 9);
    return reply;
}

class LunListDiscoveries : public OperationFixture {
protected:
    // Both scripts capture `this` and read `luns` and `devices` when a command arrives, not when
    // they are registered. That is why the tests can fill these members after SetUp has run, and
    // change them between two discoveries.
    void SetUp() override
    {
        OperationFixture::SetUp();
        controller = &addController(CONTROLLER, true);
        router.onScsi(CONTROLLER, REPORT_PHYSICAL_LUNS_OPCODE,
                      [this](const TestSupport::ScsiCall& call) { return std::optional<RouterReply>(physicalLunList(call, luns)); });
        router.onTolk(CONTROLLER, IDENTIFY_PHYSICAL_DRIVE_OPCODE, [this](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
            const auto found = devices.find(physicalIndexOf(call));
            // A device missing from the map fails just like one marked as failing. Tests use this:
            // a list entry without a map entry proves, by the success of the walk, that the device
            // was not identified.
            if (found == devices.end() || found->second.fails) {
                return std::nullopt;
            }
            return identifyReply(found->second).reply();
        });
    }

    // Points at the controller that `addController` returned by reference; the fixture does not
    // delete it.
    Schema::ArrayController* controller = nullptr;
    std::vector<LunEntry> luns;
    // Keyed by the physical index that `physicalIndexOf` takes from the identify call, the same
    // number the tests pass to `lunOfDevice`.
    std::map<std::uint16_t, Identified> devices;
};

TEST_F(LunListDiscoveries, ExpandersOfTheControllerBoxAreIdentifiedAndPublished)
{
    // Four entries, one to publish. Device 4 is a plain type 5 entry; 5 has 0x41, whose low bit is
    // set; 6 has 0xC0, whose low six bits are clear, so it gets as far as being identified; 7 has
    // type 6. Devices 5 and 7 have no map entry, so identifying either of them would fail the
    // walk.
    luns = {{lunOfDevice(0, 4), 5}, {lunOfDevice(0, 5, 0x41), 5}, {lunOfDevice(0, 6, 0xC0), 5}, {lunOfDevice(0, 7), 6}};
    devices[4] = Identified{};
    devices[6] = Identified{2, "??", 0};
    EXPECT_TRUE(perform<Operations::DiscoverExpander>(*controller).IsSuccess());
    const auto children = childrenOf(*controller);
    ASSERT_EQ(children.size(), 1U) << "byte 3 with low bits set is skipped; box index 2 belongs to an enclosure";
    const Core::Device& expander = *children[0];
    EXPECT_EQ(text(expander, Expander::ATTR_NAME_DEVICE_NUMBER), "4");
    EXPECT_EQ(text(expander, Expander::ATTR_NAME_PORT), "1E");
    EXPECT_EQ(text(expander, Expander::ATTR_NAME_BOX), "3");
    EXPECT_EQ(text(expander, Expander::ATTR_NAME_VENDOR_ID), "ABC");
    EXPECT_EQ(text(expander, Expander::ATTR_NAME_WWID), "500000001234567A");
    // The reply does carry "2E" as the port of path 0, so the attribute is absent by the
    // operation's decision and not for want of data.
    EXPECT_FALSE(expander.HasAttribute(Expander::ATTR_NAME_ACTIVE_PATH_PORT)) << "no multi-path controller";
}

// The failure sits in the middle of the list, so the test sees both sides of it: device 1 was
// published before the failure and stays, while device 3, which would have answered, is not
// reached. The two identify commands counted are those of devices 1 and 2.
TEST_F(LunListDiscoveries, AFailedIdentifyEndsTheWalkWithItsStatus)
{
    luns = {{lunOfDevice(0, 1), 5}, {lunOfDevice(0, 2), 5}, {lunOfDevice(0, 3), 5}};
    devices[1] = Identified{};
    devices[2] = Identified{};
    devices[2].fails = true;
    devices[3] = Identified{};
    const Core::OperationReturn result = perform<Operations::DiscoverExpander>(*controller);
    EXPECT_FALSE(result.IsSuccess());
    ASSERT_EQ(childrenOf(*controller).size(), 1U);
    EXPECT_EQ(router.countTolk(IDENTIFY_PHYSICAL_DRIVE_OPCODE), 2U) << "the third expander is never examined";
}

TEST_F(LunListDiscoveries, AFailedLunListIsSuccessWithoutChildren)
{
    // Replaces the script of SetUp with one that refuses the list, so the three discoveries below
    // have nothing to walk.
    router.onScsi(CONTROLLER, REPORT_PHYSICAL_LUNS_OPCODE, [](const TestSupport::ScsiCall&) { return std::optional<RouterReply>(); });
    EXPECT_TRUE(perform<Operations::DiscoverExpander>(*controller).IsSuccess());
    EXPECT_TRUE(perform<Operations::DiscoverExternalArrayController>(*controller).IsSuccess());
    EXPECT_TRUE(perform<Operations::DiscoverSEP>(*controller).IsSuccess());
    EXPECT_TRUE(childrenOf(*controller).empty());
}

// One way for the list command to go wrong, with the fault expected in the mark. The name appears
// in the trace of a failing case.
struct ListCase {
    const char* name;
    std::function<std::optional<RouterReply>(const TestSupport::ScsiCall&)> list;
    Operations::ReadFault fault;
};

// A list that cannot be read whole lists nothing and is marked on the controller, under the SCSI
// command; the next list read whole takes the mark away.
TEST_F(LunListDiscoveries, AListThatCannotBeReadWholeIsMarkedOnTheController)
{
    using Operations::ReadFault;
    luns = {{lunOfDevice(0, 4), 5}};
    devices[4] = Identified{};
    const ListCase cases[] = {
        {"refused", [](const TestSupport::ScsiCall&) { return std::optional<RouterReply>(); }, ReadFault::COMMAND_FAILED},
        {"cut short",
         [this](const TestSupport::ScsiCall& call) {
             RouterReply reply = physicalLunList(call, luns);
             // A request of up to 8 bytes succeeds and a longer one ends with status 2. A reader
             // that asks for the 8-byte head first therefore gets its length and is cut short on
             // the entries.
             reply.commandStatus = call.dataLength > 8 ? 2 : 0;
             return std::optional<RouterReply>(reply);
         },
         ReadFault::CUT_SHORT},
        {"not the list",
         [this](const TestSupport::ScsiCall& call) {
             RouterReply reply = physicalLunList(call, luns);
             // One byte ahead of the entries is changed and the command status is left alone, so
             // the fault has to be found in the content of the reply.
             reply.data[4] = 0xA7;
             return std::optional<RouterReply>(reply);
         },
         ReadFault::NOT_VALID},
    };
    const auto whole = [this](const TestSupport::ScsiCall& call) { return std::optional<RouterReply>(physicalLunList(call, luns)); };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        router.onScsi(CONTROLLER, REPORT_PHYSICAL_LUNS_OPCODE, c.list);
        EXPECT_TRUE(perform<Operations::DiscoverExpander>(*controller).IsSuccess());
        EXPECT_TRUE(childrenOf(*controller).empty());
        // Compares the whole set of marks, so a second mark, or one under another opcode or
        // command kind, fails the test as well.
        EXPECT_EQ(Operations::unreadDevicesOf(*controller),
                  (Operations::UnreadReads{{REPORT_PHYSICAL_LUNS_OPCODE, c.fault, Operations::CommandKind::SCSI}}));
        router.onScsi(CONTROLLER, REPORT_PHYSICAL_LUNS_OPCODE, whole);
        EXPECT_TRUE(perform<Operations::DiscoverExpander>(*controller).IsSuccess());
        EXPECT_EQ(childrenOf(*controller).size(), 1U);
        EXPECT_TRUE(Operations::unreadDevicesOf(*controller).empty());
        // The next case starts by expecting no children, so the expander found through the whole
        // list has to be taken off first.
        for (const auto& child : childrenOf(*controller)) {
            controller->UnpublishDevice(child);
        }
    }
}

TEST_F(LunListDiscoveries, ExternalControllersTakeTheirPortAndIdentificationPage)
{
    // The first byte of the address is the device number here. Type 7 makes device 3 an external
    // controller; device 4 has type 5 and no map entry, so identifying it would fail the walk.
    luns = {{{3, 0, 0, 0, 0, 0, 0, 0}, 7}, {{4, 0, 0, 0, 0, 0, 0, 0}, 5}};
    devices[3] = Identified{};
    // Bit 2 of the mask and active path 2 belong together. The reply then holds the port "2E" at
    // offset 1743, which is expected as the active port, while "1E" remains the controller port.
    devices[3].pathsPresent = 0x04;
    devices[3].activePath = 2;
    // Answers the inquiry and refuses other calls that reach it. The list itself still comes from
    // the script SetUp registered for its opcode.
    router.scsi = [](const TestSupport::ScsiCall& call) -> std::optional<RouterReply> {
        if (call.controlCode != 0x8005 || call.cdb.at(0) != INQUIRY_OPCODE) {
            return std::nullopt;
        }
        ReplyBuilder page(157);
        // Page 0x83 with three descriptors behind a 4-byte head. They start at 4, at 4 + 12 = 16
        // and at 16 + 12 = 28, and the last one ends at 28 + 24 = 52.
        page.byte(1, 0x83).byte(3, 4 + 12 + 12 + 24);
        page.byte(5, 3).byte(7, 8).bytes(8, {1, 1, 1, 1, 1, 1, 1, 1});
        // The second descriptor of type 3 differs from the first in its bytes, so the expected
        // address shows which of the two was taken.
        page.byte(17, 3).byte(19, 8).bytes(20, {0xAA, 0xBB, 0, 1, 2, 3, 4, 5});
        page.byte(29, 0).byte(31, 20).bytes(48, {1, 2, 3, 250});
        return page.reply();
    };
    EXPECT_TRUE(perform<Operations::DiscoverExternalArrayController>(*controller).IsSuccess());
    const auto children = childrenOf(*controller);
    ASSERT_EQ(children.size(), 1U);
    const Core::Device& external = *children[0];
    EXPECT_EQ(text(external, External::ATTR_NAME_DEVICE_NUMBER), "3");
    EXPECT_EQ(text(external, External::ATTR_NAME_CONTROLLER_PORT), "1E");
    EXPECT_EQ(text(external, External::ATTR_NAME_ACTIVE_PORT), "2E");
    EXPECT_EQ(text(external, External::ATTR_NAME_ENCLOSURE_ADDRESS), "AABB000102030405") << "the first NAA id is skipped";
    EXPECT_EQ(text(external, External::ATTR_NAME_TBM_ADDRESS), "1.2.3.250");
}

// Three controllers are filtered: a local one that passes, a remote one, and one added with
// `false` in place of `true`. The two refusals must give different reasons, so a caller can tell a
// controller the operation does not apply to from one lacking the SAS features.
TEST_F(LunListDiscoveries, TheExternalControllerFilterWantsALocalSasController)
{
    const Core::FilterReturn local = filter<Operations::DiscoverExternalArrayController>(controller->GetSharedPtr());
    EXPECT_TRUE(local.m_available);
    Schema::ArrayController& remote = addController(8, true, 128, Controller::ATTR_VALUE_LOCATION_REMOTE);
    const Core::FilterReturn notLocal = filter<Operations::DiscoverExternalArrayController>(remote.GetSharedPtr());
    EXPECT_FALSE(notLocal.m_available);
    EXPECT_EQ(text(notLocal, Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    Schema::ArrayController& legacy = addController(9, false);
    EXPECT_EQ(text(filter<Operations::DiscoverExternalArrayController>(legacy.GetSharedPtr()),
                   Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SAS_FEATURES_NOT_SUPPORTED);
}

TEST_F(LunListDiscoveries, EnclosureProcessorsGoToTheBoxTheyName)
{
    // Device 10 keeps box index 0xFF and belongs to the controller, and 11 names box 2. Device 12
    // has type 5 and no map entry, so the walk must pass over it without identifying it.
    luns = {{lunOfDevice(0, 10), 6}, {lunOfDevice(0, 11), 6}, {lunOfDevice(0, 12), 5}};
    devices[10] = Identified{};
    devices[11] = Identified{2, "1I", 2};
    std::uint8_t target = 0;
    auto* enclosure = new Schema::StorageEnclosure(2, "SER", "KEY", &target);
    // The shared pointer takes ownership of the enclosure. The raw pointer is used further down
    // and relies on the published reference to keep the object alive.
    controller->PublishDevice(Common::shared_ptr<Core::Device>(enclosure));
    // The box index is set by hand, since no enclosure discovery runs here. It has to equal the
    // index in device 11's reply for the processor to be matched to this enclosure.
    enclosure->PublishPrivateAttribute(Core::PrivateAttribute(Interface::StorageMod::StorageEnclosure::ATTR_NAME_BOX_INDEX,
                                                              Common::Any(std::uint8_t{2})));
    EXPECT_TRUE(perform<Operations::DiscoverSEP>(*controller).IsSuccess());
    EXPECT_TRUE(perform<Operations::DiscoverSEP>(*enclosure).IsSuccess());
    std::size_t controllerSeps = 0;
    // The enclosure is itself a child of the controller, so the number of children would be one
    // too high; processors are counted by their type.
    for (const auto& child : childrenOf(*controller)) {
        controllerSeps += child->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, SEP::ATTR_VALUE_TYPE_SEP) ? 1 : 0;
    }
    EXPECT_EQ(controllerSeps, 1U);
    const auto enclosureSeps = childrenOf(*enclosure);
    ASSERT_EQ(enclosureSeps.size(), 1U);
    EXPECT_EQ(text(*enclosureSeps[0], SEP::ATTR_NAME_DEVICE_NUMBER), "11");
    EXPECT_EQ(text(*enclosureSeps[0], SEP::ATTR_NAME_PORT), "1I");
}

// Buffer 0xD0 of an enclosure processor with one descriptor, its header giving the length, as
// the device answers it with the command status.
RouterReply versionBuffer(std::uint8_t length = 8, std::uint16_t commandStatus = 0)
{
    ReplyBuilder buffer(164);
    // The length 8 covers one descriptor, bytes 4 to 11: 0x10 in its first byte and the text
    // "1.20" in its last four. Together they are published as "(1) 1.20". A length of 16 claims
    // more than the one descriptor written here.
    buffer.byte(3, length).byte(4, 0x10).text(8, "1.20");
    RouterReply reply = buffer.reply();
    reply.commandStatus = commandStatus;
    return reply;
}

// An empty `buffer` stands for a refused command; the other cases answer with a reply that has a
// wrong status or a wrong length.
struct VersionsCase {
    const char* name;
    std::optional<RouterReply> buffer;
    Operations::ReadFault fault;
};

// The versions of a processor that could not be read whole are marked on the processor, and
// none of an earlier read stays on it; the next whole read takes the mark away.
TEST_F(LunListDiscoveries, VersionsThatCannotBeReadWholeAreMarkedOnTheProcessor)
{
    using Operations::ReadFault;
    constexpr std::uint8_t READ_BUFFER = 0x3C;
    luns = {{lunOfDevice(0, 10), 6}};
    devices[10] = Identified{};
    devices[10].product = "D2600 ENCLOSURE ";
    const VersionsCase cases[] = {
        {"refused", std::nullopt, ReadFault::COMMAND_FAILED},
        {"cut short", versionBuffer(8, 2), ReadFault::CUT_SHORT},
        {"not the buffer", versionBuffer(16), ReadFault::NOT_VALID},
    };
    // Each case runs the discovery three times, with a whole, a spoiled and again a whole buffer.
    // The first run puts a version on the processor, without which the second could not show that
    // an old version is removed.
    for (const VersionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        router.onScsi(CONTROLLER, READ_BUFFER, versionBuffer());
        EXPECT_TRUE(perform<Operations::DiscoverSEP>(*controller).IsSuccess());
        ASSERT_EQ(childrenOf(*controller).size(), 1U);
        // Holding the pointer lets the later runs be checked against the same object: the
        // processor must be updated in place, not replaced by a new one.
        const Common::shared_ptr<Core::Device> processor = childrenOf(*controller)[0];
        EXPECT_EQ(text(*processor, SEP::ATTR_NAME_SEP_VERSION), "(1) 1.20");
        EXPECT_TRUE(Operations::unreadInformationOf(*processor).empty());

        // The script refers to the loop's case, and is replaced before the iteration ends.
        router.onScsi(CONTROLLER, READ_BUFFER, [&c](const TestSupport::ScsiCall&) { return c.buffer; });
        EXPECT_TRUE(perform<Operations::DiscoverSEP>(*controller).IsSuccess()) << "the processor is found all the same";
        ASSERT_EQ(childrenOf(*controller).size(), 1U);
        EXPECT_EQ(childrenOf(*controller)[0].get(), processor.get());
        EXPECT_FALSE(processor->HasAttribute(SEP::ATTR_NAME_SEP_VERSION));
        EXPECT_EQ(Operations::unreadInformationOf(*processor),
                  (Operations::UnreadReads{{READ_BUFFER, c.fault, Operations::CommandKind::SCSI}}));
        EXPECT_TRUE(Operations::unreadDevicesOf(*controller).empty()) << "the controller read its list whole";

        router.onScsi(CONTROLLER, READ_BUFFER, versionBuffer());
        EXPECT_TRUE(perform<Operations::DiscoverSEP>(*controller).IsSuccess());
        EXPECT_TRUE(Operations::unreadInformationOf(*processor).empty());
        EXPECT_EQ(text(*processor, SEP::ATTR_NAME_SEP_VERSION), "(1) 1.20");
        // Takes the processor away so that the next case begins with one that carries no version
        // or mark from this case.
        controller->UnpublishDevice(processor);
    }
}

// A storage system's enclosure processors are the device numbers its bus parameters list, two
// bytes apart; a count above the table's 16 entries reads 16.
TEST_F(LunListDiscoveries, AStorageSystemsListedProcessorsStopAtTheTablesEnd)
{
    constexpr IMHandle SYSTEM = 11;
    Schema::StorageSystem& system = addStorageSystem(SYSTEM, Controller::ATTR_VALUE_BUS_TYPE_SCSI);
    // The controller is built with the system's handle, so its commands reach the scripts
    // registered for SYSTEM.
    auto* boxController = new Schema::ArrayController(SYSTEM, 1, 32, 128, "C1");
    system.PublishDevice(Common::shared_ptr<Core::Device>(boxController));
    // Notes the index of each identify command, so the test can see devices that were examined as
    // well as those that were published.
    std::vector<std::uint16_t> identified;
    router.onTolk(SYSTEM, IDENTIFY_PHYSICAL_DRIVE_OPCODE, [&identified](const TestSupport::TolkCall& call) {
        identified.push_back(physicalIndexOf(call));
        return std::optional<RouterReply>(identifyReply(Identified{}).reply());
    });
    // One count below the table's size, one equal to it, one just above it, and the largest a byte
    // can hold.
    for (const std::uint8_t count : {std::uint8_t{3}, std::uint8_t{16}, std::uint8_t{17}, std::uint8_t{255}}) {
        ReplyBuilder parameters(1024);
        parameters.byte(324, count);
        // Writes 20 numbers, four more than the table has. The table ends at 341 + 2 * 16 = 373,
        // so a walk that ran past it would find 116 to 119 and show them as processors.
        for (std::size_t i = 0; i < 20; ++i) {
            parameters.word(341 + 2 * i, static_cast<std::uint16_t>(100 + i));
        }
        router.onTolk(SYSTEM, SENSE_BUS_PARAMETERS_OPCODE, parameters.reply());
        identified.clear();
        EXPECT_TRUE(perform<Operations::DiscoverSEP>(*boxController).IsSuccess()) << int{count};
        std::vector<std::string> numbers;
        for (const auto& child : childrenOf(*boxController)) {
            if (child->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, SEP::ATTR_VALUE_TYPE_SEP)) {
                numbers.push_back(text(*child, SEP::ATTR_NAME_DEVICE_NUMBER));
            }
        }
        // A count of 3 gives 3, while 16, 17 and 255 give 16. The last number is then 115, read at
        // 341 + 2 * 15 = 371.
        const std::size_t expected = std::min<std::size_t>(count, 16);
        ASSERT_EQ(numbers.size(), expected) << int{count};
        ASSERT_EQ(identified.size(), expected) << int{count};
        for (std::size_t i = 0; i < expected; ++i) {
            EXPECT_EQ(numbers[i], std::to_string(100 + i)) << int{count};
        }
        // Processors left from one count could pass for results of the next, so the controller is
        // emptied before the loop goes on.
        for (const auto& child : childrenOf(*boxController)) {
            boxController->UnpublishDevice(child);
        }
    }
}

}  // namespace
