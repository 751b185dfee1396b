/*
 * Runs the storage enclosure and drive cage discoveries against a scripted controller and checks
 * the devices, attributes and read marks they leave behind. A test fills the identify reply and a
 * map of boxes by address; the router handlers look these up while a discovery sends its commands,
 * so a change made between two runs shows in the next one. The drive cage tests build on the same
 * fixture but publish an enclosure by hand, with the addresses to read. One test scripts a Fibre
 * Channel storage system of its own instead of using the fixture's controller.
 */
#include "OperationTestFixture.h"

#include "operations/topology/DiscoverDriveCage.h"
#include "operations/topology/DiscoverStorageEnclosure.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/DriveCage.h"
#include "schema/StorageEnclosure.h"

#include <iterator>
#include <map>
#include <string>

namespace {

using namespace OperationTest;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Cage = Interface::StorageMod::DriveCage;

constexpr IMHandle CONTROLLER = 5;

// A box answering Sense Bus Parameters at one address.
struct Box {
    // The tests fill a Box by position, so a field added or moved in the middle silently shifts
    // the values after it.
    const char* serial = "";
    // Product texts here are sixteen characters, padded with blanks, so they fill bytes 16 to 31
    // of the reply up to the text at byte 32.
    const char* product = "KELMORAN  1E  DT";
    bool external = false;
    // Says which alarms the box reports at all. In these tests 0x01 goes with the fan, 0x02 with
    // the temperature and 0x08 with the power supply; the fan and power supply bits set in alarm
    // as well mean a fault.
    std::uint8_t validAlarms = 0;
    std::uint8_t alarm = 0;
    std::uint8_t temperature = 0;
    // Both path maps hold one bit for each path, bit n for path n.
    std::uint8_t pathsPresent = 0;
    std::uint8_t pathsFailed = 0;
    std::uint8_t bays = 0;
    // A bit number and not a mask: 5 stands for drive 5, and the default of 0 still names a drive.
    std::uint8_t driveBit = 0;
};

// Lays a Box out as the 1024-byte reply that both discoveries parse. The fixture's handler,
// cutShort and garbled all build on it, so a whole reply and a damaged one differ only in the
// damage.
ReplyBuilder busParameters(const Box& box)
{
    ReplyBuilder reply(1024);
    reply.text(8, "QV      ").text(16, box.product).text(32, "0100").byte(36, 1).byte(105, 7);
    reply.byte(107, box.alarm).byte(108, box.temperature).byte(109, box.validAlarms);
    reply.word(128, box.external ? 1 : 0).text(214, "1E").byte(266, box.bays).text(268, box.serial);
    // Path n has its port as two characters from byte 426 + 2n and its box at byte 442 + n. Only
    // paths 0 to 2 are filled in: path 2 gives "1E" from byte 430 and box 5 from byte 444.
    reply.byte(423, box.pathsPresent).byte(424, box.pathsFailed).byte(425, 0).text(426, "1I").text(428, "2I");
    reply.text(430, "1E").byte(442, 1).byte(443, 2).byte(444, 5).bit(232, box.driveBit);
    return reply;
}

// The handlers capture the fixture and read its members at each call, so a test can fill or change
// identify, boxes and damaged after SetUp and between runs. An address found in neither map is
// refused, which is how an empty slot looks to the walk.
class EnclosureDiscovery : public OperationFixture {
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        controller = &addController(CONTROLLER);
        controller->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK));
        router.onTolk(CONTROLLER, IDENTIFY_CONTROLLER_OPCODE, [this](const TestSupport::TolkCall&) -> std::optional<RouterReply> {
            if (identifyFails) {
                return std::nullopt;
            }
            return identify.reply();
        });
        router.onTolk(CONTROLLER, SENSE_BUS_PARAMETERS_OPCODE, [this](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
            // Recorded before the lookup, so refused addresses are listed too and a test can see
            // where the walk stopped.
            probes.push_back(call.address);
            // A damaged reply wins over a box at the same address.
            if (const auto answer = damaged.find(call.address); answer != damaged.end()) {
                return answer->second;
            }
            const auto found = boxes.find(call.address);
            return found == boxes.end() ? std::nullopt : std::optional<RouterReply>(busParameters(found->second).reply());
        });
    }

    std::vector<Common::shared_ptr<Core::Device>> enclosures() { return childrenOf(*controller); }

    Schema::ArrayController* controller = nullptr;
    ReplyBuilder identify{512};
    bool identifyFails = false;
    std::map<std::uint32_t, Box> boxes; // address word box x 256 + bus
    // Replies that are not whole, by address, answered in place of a box.
    std::map<std::uint32_t, RouterReply> damaged;
    std::vector<std::uint32_t> probes;
};

// A box's reply that the controller ended early.
RouterReply cutShort(const Box& box)
{
    // The data stays complete and only the command status tells of the early end, so a reader that
    // looked at the bytes alone would still build an enclosure from it.
    RouterReply reply = busParameters(box).reply();
    reply.commandStatus = 2;
    return reply;
}

// A box's reply whose serial number arrived as raw bytes.
RouterReply garbled(const Box& box)
{
    // Overwrites the first three bytes of the serial number and leaves the command status alone,
    // so only the content shows the damage. A short serial number such as "C0" is overwritten
    // whole.
    return busParameters(box).bytes(268, {0xC3, 0x9A, 0x07}).reply();
}

// Writes each mark as opcode, colon, fault number and semicolon, in the order the marks are kept,
// so one string comparison checks their number, order and kind.
std::string unreadOf(const Core::Device& controller)
{
    std::string marks;
    for (const Operations::UnreadRead& read : Operations::unreadDevicesOf(controller)) {
        marks += std::to_string(read.opcode) + ":" + std::to_string(static_cast<int>(read.fault)) + ";";
    }
    return marks;
}

// Gives the expected text for one failed Sense Bus Parameters read; it has to keep the same format
// as unreadOf.
std::string mark(Operations::ReadFault fault)
{
    return std::to_string(SENSE_BUS_PARAMETERS_OPCODE) + ":" + std::to_string(static_cast<int>(fault)) + ";";
}

// With byte 44 at 2 the walk covers two buses for each of two boxes. The low byte of an address is
// the bus and the high byte the box, so both buses of box 0 are asked before box 1. The box number
// counts the addresses from 1, whether they answer or not: 0x0101 is the fourth, so its enclosure
// is box 4 although only two were found.
TEST_F(EnclosureDiscovery, BusAndBoxAddressesAreProbedRowByRowAndNumbered)
{
    identify.byte(44, 2);
    boxes[0x0000] = Box{"SER-A"};
    boxes[0x0101] = Box{"", "KELMORAN 12     ", true};
    EXPECT_TRUE(perform<Operations::DiscoverStorageEnclosure>(*controller).IsSuccess());
    EXPECT_EQ(probes, (std::vector<std::uint32_t>{0x0000, 0x0001, 0x0100, 0x0101}));
    const auto found = enclosures();
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(text(*found[0], Enclosure::ATTR_NAME_BOX), "1");
    EXPECT_EQ(text(*found[0], Enclosure::ATTR_NAME_BUS_MODE), Enclosure::ATTR_VALUE_BUS_MODE_DUPLEX);
    EXPECT_EQ(text(*found[0], Enclosure::ATTR_NAME_LOCATION), Enclosure::ATTR_VALUE_LOCATION_INTERNAL);
    EXPECT_EQ(text(*found[1], Enclosure::ATTR_NAME_BOX), "4");
    EXPECT_EQ(dynamic_cast<Schema::StorageEnclosure&>(*found[1]).getEnclosureKey(), "11") << "external, no serial";
    EXPECT_EQ(text(*found[1], Enclosure::ATTR_NAME_BUS_MODE), Enclosure::ATTR_VALUE_BUS_MODE_SIMPLEX);
}

// Both replies carry the same serial number, so the second address is merged into the first one's
// enclosure instead of adding another. The valid bits 0x09 cover fan and power supply; address
// 0x0000 reports 0x08, a power supply fault, and 0x0001 reports 0x01, a fan fault.
TEST_F(EnclosureDiscovery, OneBoxOnTwoBusesIsOneEnclosureWithBothCageAddresses)
{
    identify.byte(44, 2);
    boxes[0x0000] = Box{"SAME", "KELMORAN 12     ", false, 0x09, 0x08};
    boxes[0x0001] = Box{"SAME", "KELMORAN 12     ", false, 0x09, 0x01};
    perform<Operations::DiscoverStorageEnclosure>(*controller);
    const auto found = enclosures();
    ASSERT_EQ(found.size(), 1U);
    const auto& enclosure = dynamic_cast<Schema::StorageEnclosure&>(*found[0]);
    ASSERT_EQ(enclosure.getDriveCageAddresses().size(), 2U);
    EXPECT_EQ(enclosure.getDriveCageAddresses().begin()->first, 0);
    // The attribute keeps what the first address said about its fan, even though the second
    // address reports a fault.
    EXPECT_EQ(text(enclosure, Enclosure::ATTR_NAME_FAN_STATUS), Enclosure::ATTR_VALUE_FAN_STATUS_OK);
    EXPECT_EQ(text(enclosure, Enclosure::ATTR_NAME_POWER_SUPPLY_STATUS),
              Enclosure::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED);
    EXPECT_EQ(text(enclosure, Enclosure::ATTR_NAME_STATUS), Enclosure::ATTR_VALUE_STATUS_DEGRADED)
        << "the degraded test comes first in a merge";
}

// Between the two runs one enclosure vanishes and the second address of the other reports a failed
// fan. The vanished one must leave the tree, while the other must stay the same object and not
// become a new one with equal values.
TEST_F(EnclosureDiscovery, ARediscoveryMergesIntoTheKeptEnclosureAndDropsOnlyTheVanished)
{
    identify.byte(44, 2);
    boxes[0x0000] = Box{"SAME"};
    boxes[0x0001] = Box{"SAME"};
    boxes[0x0100] = Box{"GONE"};
    perform<Operations::DiscoverStorageEnclosure>(*controller);
    ASSERT_EQ(enclosures().size(), 2U);
    // A bare address for the comparison after the second run; it is never dereferenced.
    const Core::Device* kept = enclosures()[0].get();
    boxes.erase(0x0100);
    // The valid bits 0x01 leave the power supply out, so the fan alone decides and the status is
    // critical. With a power supply fault merged as well it would be degraded, as in the test
    // before.
    boxes[0x0001] = Box{"SAME", "KELMORAN  1E  DT", false, 0x01, 0x01};
    perform<Operations::DiscoverStorageEnclosure>(*controller);
    const auto found = enclosures();
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].get(), kept);
    EXPECT_EQ(dynamic_cast<Schema::StorageEnclosure&>(*found[0]).getEnclosureKey(), "SAME");
    EXPECT_EQ(text(*found[0], Enclosure::ATTR_NAME_STATUS), Enclosure::ATTR_VALUE_STATUS_CRITICAL)
        << "the second address's failed fan reaches the enclosure in the tree";
}

// Bit 5 at byte 145 selects plain indexes instead of bus and box addresses, and byte 160 gives the
// number of enclosures, here 2. The walk asks 0, 1, 2 and 3 and stops once the second enclosure
// has answered; the empty indexes 1 and 2 are asked but not counted, hence four probes.
TEST_F(EnclosureDiscovery, IndexedAddressingStopsAtTheEnclosureCount)
{
    identify.bit(145, 5).byte(160, 2).bit(186, 1);
    // The last three values are paths present 0x03, paths failed 0x02 and 12 bays: path 0 works,
    // path 1 is present but failed.
    boxes[0] = Box{"S0", "OTHER BOX       ", false, 0, 0, 0, 0x03, 0x02, 12};
    boxes[3] = Box{"S3"};
    perform<Operations::DiscoverStorageEnclosure>(*controller);
    EXPECT_EQ(probes.size(), 4U);
    const auto found = enclosures();
    ASSERT_EQ(found.size(), 2U);
    // Under indexed addressing the key is the serial number followed by "00"; under bus and box
    // addressing an internal enclosure's key is the serial number alone, such as "SAME".
    EXPECT_EQ(dynamic_cast<Schema::StorageEnclosure&>(*found[0]).getEnclosureKey(), "S000");
    EXPECT_FALSE(found[0]->HasAttribute(Enclosure::ATTR_NAME_BUS_MODE));
    EXPECT_EQ(text(*found[0], Enclosure::ATTR_NAME_PORT), "1E");
    EXPECT_EQ(text(*found[0], Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS), Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE);
    const Core::AttributeValue paths = found[0]->GetValue(Enclosure::ATTR_NAME_MULTI_DOMAIN_PATHS);
    const auto* records = paths.GetAs<Common::list<Core::AttributeValue, Common::DefaultAllocator>>();
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->size(), 2U) << "paths 0 and 1 are present or failed";
    // The stored index is the address at which the enclosure answered, 3, and not its place among
    // the enclosures found, which is 1.
    const Common::Any index = found[1]->GetPrivateValue(Enclosure::ATTR_NAME_BOX_INDEX);
    ASSERT_NE(index.get<std::uint8_t>(), nullptr);
    EXPECT_EQ(*index.get<std::uint8_t>(), 3);
}

// The first run publishes an enclosure, and the second cannot even identify the controller. The
// operation then has to report failure and also take the old enclosure out of the tree, so that no
// stale device is left.
TEST_F(EnclosureDiscovery, AFailedIdentifyUnpublishesTheEnclosuresThatWereThere)
{
    identify.byte(44, 1);
    boxes[0] = Box{"S0"};
    perform<Operations::DiscoverStorageEnclosure>(*controller);
    ASSERT_EQ(enclosures().size(), 1U);
    identifyFails = true;
    const Core::OperationReturn result = perform<Operations::DiscoverStorageEnclosure>(*controller);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(enclosures().empty());
}

// A local controller with status OK is available. One with another status is turned away with a
// reason that names the status, and a remote one is turned away as well.
TEST_F(EnclosureDiscovery, TheFilterAsksTheControllerStatusOfLocalControllers)
{
    EXPECT_TRUE(filter<Operations::DiscoverStorageEnclosure>(controller->GetSharedPtr()).m_available);
    Schema::ArrayController& broken = addController(6);
    broken.PublishAttribute(Core::Attribute(Controller::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_NOT_OK"));
    EXPECT_EQ(text(filter<Operations::DiscoverStorageEnclosure>(broken.GetSharedPtr()),
                   Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK);
    Schema::ArrayController& remote = addController(7, false, 128, Controller::ATTR_VALUE_LOCATION_REMOTE);
    EXPECT_FALSE(filter<Operations::DiscoverStorageEnclosure>(remote.GetSharedPtr()).m_available);
}

// The fields of one path record of an enclosure, as texts.
std::map<std::string, std::string> pathFields(const Core::AttributeValue& record)
{
    // A record that is not a map leaves this empty, so the caller's comparison fails on a missing
    // text instead of a null pointer being dereferenced.
    std::map<std::string, std::string> fields;
    const auto* entries = record.GetAs<Common::map<Common::string, Core::AttributeValue>>();
    if (entries != nullptr) {
        for (const auto& [name, value] : *entries) {
            fields[name.c_str()] = value.toString().c_str();
        }
    }
    return fields;
}

// A path counts when its bit is set in the present map or in the failure map alone; each
// path's port and box come from its own entry.
TEST_F(EnclosureDiscovery, APathPresentOnlyInTheFailureMapIsAPathThatFailed)
{
    identify.bit(145, 5).byte(160, 1).bit(186, 1);
    Box box{"S0"};
    box.pathsPresent = 0x01;
    box.pathsFailed = 0x04;
    boxes[0] = box;
    perform<Operations::DiscoverStorageEnclosure>(*controller);
    const auto found = enclosures();
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(text(*found[0], Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS), Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE);
    const Core::AttributeValue paths = found[0]->GetValue(Enclosure::ATTR_NAME_MULTI_DOMAIN_PATHS);
    const auto* records = paths.GetAs<Common::list<Core::AttributeValue, Common::DefaultAllocator>>();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 2U) << "paths 0 (present) and 2 (failed only)";
    // Not const, because the lookups below use operator[], which inserts an empty text for a
    // missing field.
    auto first = pathFields(*records->begin());
    auto second = pathFields(*std::next(records->begin()));
    EXPECT_EQ(first[Enclosure::ATTR_NAME_PORT], "1I");
    EXPECT_EQ(first[Enclosure::ATTR_NAME_BOX], "1");
    EXPECT_EQ(first[Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS], Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
    EXPECT_EQ(first[Enclosure::ATTR_NAME_IS_PATH_ACTIVE], Enclosure::ATTR_VALUE_IS_PATH_ACTIVE_TRUE);
    EXPECT_EQ(second[Enclosure::ATTR_NAME_PORT], "1E");
    EXPECT_EQ(second[Enclosure::ATTR_NAME_BOX], "5");
    EXPECT_EQ(second[Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS], Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE);
    EXPECT_EQ(second[Enclosure::ATTR_NAME_IS_PATH_ACTIVE], Enclosure::ATTR_VALUE_IS_PATH_ACTIVE_FALSE);

    // The new serial number makes this a new enclosure, so its path state cannot be left over from
    // "S0". 0x80 is path 7 alone, with nothing in the present map.
    Box onlyFailed{"S1"};
    onlyFailed.pathsFailed = 0x80;
    boxes[0] = onlyFailed;
    perform<Operations::DiscoverStorageEnclosure>(*controller);
    ASSERT_EQ(enclosures().size(), 1U);
    EXPECT_EQ(text(*enclosures()[0], Enclosure::ATTR_NAME_MULTI_DOMAIN_STATUS),
              Enclosure::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE)
        << "a failure map alone gives the enclosure its path state";
}

// The temperature bits, read only while their valid bit is set: bit 0 a warning, bit 1 a
// critical condition, the warning first when both are set.
TEST_F(EnclosureDiscovery, TemperatureWarningAndCriticalBits)
{
    struct Case {
        std::uint8_t valid;
        std::uint8_t temperature;
        const char* status; // null: no temperature attribute
        const char* enclosureStatus;
    };
    // Temperature 0x04 sets a bit that is not read, so the row expects OK. The last two rows carry
    // temperature bits without the valid bit 0x02; in the very last one the valid bit is the
    // fan's, which must not be taken for the temperature's.
    const Case cases[] = {
        {0x02, 0x00, Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_OK, Enclosure::ATTR_VALUE_STATUS_OK},
        {0x02, 0x01, Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION, Enclosure::ATTR_VALUE_STATUS_DEGRADED},
        {0x02, 0x02, Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_CRITICAL_CONDITION, Enclosure::ATTR_VALUE_STATUS_CRITICAL},
        {0x02, 0x03, Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_WARNING_CONDITION, Enclosure::ATTR_VALUE_STATUS_DEGRADED},
        {0x02, 0x04, Enclosure::ATTR_VALUE_TEMPERATURE_STATUS_OK, Enclosure::ATTR_VALUE_STATUS_OK},
        {0x00, 0x02, nullptr, Enclosure::ATTR_VALUE_STATUS_OK},
        {0x01, 0x03, nullptr, Enclosure::ATTR_VALUE_STATUS_OK},
    };
    // Each case is a new enclosure: the one of the case before vanishes.
    const char* serials[] = {"T0", "T1", "T2", "T3", "T4", "T5", "T6"};
    // Stops the build when a case is added without a serial number; the loop runs over cases and
    // would otherwise read past the end of serials.
    static_assert(sizeof serials / sizeof serials[0] == sizeof cases / sizeof cases[0]);
    identify.byte(44, 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& item = cases[i];
        // A power supply reported redundant, so that only the temperature can change the status.
        Box box{serials[i], "KELMORAN 12     ", false, static_cast<std::uint8_t>(item.valid | 0x08), 0, item.temperature};
        boxes[0] = box;
        perform<Operations::DiscoverStorageEnclosure>(*controller);
        const auto found = enclosures();
        ASSERT_EQ(found.size(), 1U);
        const std::string label = std::to_string(item.valid) + "/" + std::to_string(item.temperature);
        EXPECT_EQ(found[0]->HasAttribute(Enclosure::ATTR_NAME_TEMPERATURE_STATUS), item.status != nullptr) << label;
        if (item.status != nullptr) {
            EXPECT_EQ(text(*found[0], Enclosure::ATTR_NAME_TEMPERATURE_STATUS), item.status) << label;
        }
        EXPECT_EQ(text(*found[0], Enclosure::ATTR_NAME_STATUS), item.enclosureStatus) << label;
    }
}

// One walk: what the controller answers, and how many enclosures and which marks it should leave.
// A refused address is simply in neither map, and marks has the form that unreadOf writes.
struct WalkCase {
    const char* name;
    bool indexed;
    std::map<std::uint32_t, Box> boxes;
    std::map<std::uint32_t, RouterReply> damaged;
    std::size_t enclosures;
    std::string marks;
};

// A refusal is how a controller answers an address without an enclosure: it leaves no mark
// unless fewer enclosures answered than the controller counts. A reply cut short or garbled
// always marks the read, and its enclosure is left out rather than built from it.
TEST_F(EnclosureDiscovery, WhatTheWalkCouldNotReadIsMarkedOnTheController)
{
    using Operations::ReadFault;
    const Box cage{"C0"};
    const Box other{"C1"};
    // A cut reply does not count towards the 2 that end the walk: with index 0 whole and 1 cut,
    // the walk must go on to index 2 for the second enclosure. The garbled case builds one
    // enclosure of two counted, yet expects the NOT_VALID mark alone, without a COMMAND_FAILED
    // beside it. Under bus and box addressing the three silent addresses leave no mark.
    const WalkCase cases[] = {
        {"every counted enclosure answers", true, {{0, cage}, {1, other}}, {}, 2, ""},
        {"empty indexes before the count is reached", true, {{0, cage}, {3, other}}, {}, 2, ""},
        {"fewer answer than counted", true, {{0, cage}}, {}, 1, mark(ReadFault::COMMAND_FAILED)},
        {"a counted enclosure cut short", true, {{0, cage}, {2, other}}, {{1, cutShort(other)}}, 2, mark(ReadFault::CUT_SHORT)},
        {"a garbled enclosure", true, {{1, other}}, {{0, garbled(cage)}}, 1, mark(ReadFault::NOT_VALID)},
        {"empty bus and box addresses", false, {{0x0000, cage}}, {}, 1, ""},
        {"a bus and box reply cut short", false, {{0x0000, cage}}, {{0x0101, cutShort(other)}}, 1, mark(ReadFault::CUT_SHORT)},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a fresh reply; otherwise the bit for indexed addressing would stay
        // set from the earlier cases and the bus and box cases would not walk bus and box
        // addresses.
        identify = ReplyBuilder(512);
        if (c.indexed) {
            identify.bit(145, 5).byte(160, 2);
        } else {
            identify.byte(44, 2);
        }
        boxes = c.boxes;
        damaged = c.damaged;
        EXPECT_TRUE(perform<Operations::DiscoverStorageEnclosure>(*controller).IsSuccess());
        EXPECT_EQ(enclosures().size(), c.enclosures);
        // The cases share one controller, so the exact comparison also shows that a run replaces
        // the marks of the run before it.
        EXPECT_EQ(unreadOf(*controller), c.marks);
    }
}

// A case without a record has the pass-through command refused, and a case without a fault expects
// no mark on the enclosure.
struct ChassisRecordCase {
    const char* name;
    std::optional<RouterReply> record;
    const char* serial;
    std::optional<Operations::ReadFault> fault;
};

// The chassis record of the enclosure behind a Fibre Channel storage system's pass-through:
// its serial number from byte 2, bytes around it that nothing reads.
ReplyBuilder chassisRecord(const char* serial)
{
    ReplyBuilder record(32);
    // The serial number is framed by nonzero bytes, at 0 and 1 before it and from 26 after it, so
    // a read from the wrong offset or one that ran too far would change the result.
    record.bytes(0, {0x6B, 0x02}).text(2, serial).bytes(26, {0xE4, 0x11, 0, 0, 0x5C, 0x01});
    return record;
}

// A Fibre Channel storage system reads the serial number from the enclosure's own record; when
// the record names none, or cannot be read whole, the bus parameters give it, and a record that
// could not be read is marked on the enclosure. The key follows the serial number.
TEST_F(EnclosureDiscovery, AFibreStorageSystemsEnclosureTakesItsOwnRecordsSerialNumber)
{
    using Operations::ReadFault;
    constexpr IMHandle SYSTEM = 12;
    constexpr std::uint8_t PASS_THROUGH = 0xC5;
    Schema::StorageSystem& system = addStorageSystem(SYSTEM, Controller::ATTR_VALUE_BUS_TYPE_FIBRE);
    ReplyBuilder systemIdentify(512);
    systemIdentify.bit(145, 5).byte(160, 1);
    // These are fixed replies, so every address would answer with the same box; the count of 1 in
    // byte 160 ends the walk after the first.
    router.onTolk(SYSTEM, IDENTIFY_CONTROLLER_OPCODE, systemIdentify.reply());
    router.onTolk(SYSTEM, SENSE_BUS_PARAMETERS_OPCODE, busParameters(Box{"BUSSERIAL", "KELMORAN  1E  DT", true, 0, 0, 0, 0, 0, 24}).reply());
    RouterReply cut = chassisRecord("OWNSERIAL01").reply();
    cut.commandStatus = 2;
    // In the last case "OWN" fills bytes 2 to 4 and a lone "X" stands at byte 20. The field is
    // then rejected as a whole, not shortened to "OWN", and the bus parameters give the serial
    // number.
    const ChassisRecordCase cases[] = {
        {"read whole", chassisRecord("OWNSERIAL01").reply(), "OWNSERIAL01", std::nullopt},
        {"naming no serial number", chassisRecord("").reply(), "BUSSERIAL", std::nullopt},
        {"refused", std::nullopt, "BUSSERIAL", ReadFault::COMMAND_FAILED},
        {"cut short", cut, "BUSSERIAL", ReadFault::CUT_SHORT},
        {"with raw bytes for its serial number", ReplyBuilder(32).bytes(2, {0x81, 0xE9, 0xF7}).reply(), "BUSSERIAL",
         ReadFault::NOT_VALID},
        {"with bytes after its serial number", chassisRecord("OWN").text(20, "X").reply(), "BUSSERIAL", ReadFault::NOT_VALID},
    };
    for (const ChassisRecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the place of the handler of the case before. It refers to c, which holds because
        // the discovery for this case runs inside the same turn of the loop.
        router.onScsi(SYSTEM, PASS_THROUGH, [&c](const TestSupport::ScsiCall&) { return c.record; });
        EXPECT_TRUE(perform<Operations::DiscoverStorageEnclosure>(system).IsSuccess());
        const auto found = childrenOf(system);
        ASSERT_EQ(found.size(), 1U);
        EXPECT_EQ(text(*found[0], Enclosure::ATTR_NAME_SERIAL_NUMBER), c.serial);
        const Common::string key = dynamic_cast<const Schema::StorageEnclosure&>(*found[0]).getEnclosureKey();
        EXPECT_EQ(std::string(key.c_str()), std::string(c.serial) + "00");
        Operations::UnreadReads marks;
        if (c.fault) {
            marks.push_back({PASS_THROUGH, *c.fault, Operations::CommandKind::SCSI});
        }
        EXPECT_EQ(Operations::unreadInformationOf(*found[0]), marks);
        // Clears the tree for the next case. Five cases share the key "BUSSERIAL00", so a run
        // would otherwise merge into the enclosure of the case before instead of building its own.
        system.UnpublishDevice(found[0]);
    }
}

// Runs only the cage discovery. The enclosure comes from enclosureWith and not from a walk, so a
// test chooses its addresses freely, even one where no box answers.
class DriveCageDiscovery : public EnclosureDiscovery {
protected:
    // Each address is a bus and a box, so {2, 1} is read at 0x0102. The shared pointer owns the
    // enclosure once it is published, and the returned reference holds only while the tree keeps
    // it.
    Schema::StorageEnclosure& enclosureWith(std::initializer_list<Schema::StorageEnclosure::DriveCageAddress> addresses)
    {
        std::uint8_t target = 0;
        auto* enclosure = new Schema::StorageEnclosure(1, "S", "K", &target);
        for (const auto& address : addresses) {
            enclosure->addDriveCageAddress(address);
        }
        controller->PublishDevice(Common::shared_ptr<Core::Device>(enclosure));
        return *enclosure;
    }
};

// Bus 1 of box 0 has no box behind it, so three addresses give two cages. The bay byte is 0 in
// both replies, so the 14 bays are not taken from it. The product ending in "DT" is expected as
// the top half and the one ending in "DB" as the bottom half.
TEST_F(DriveCageDiscovery, EveryAnsweringAddressBecomesACage)
{
    boxes[0x0000] = Box{"S", "KELMORAN  1E  DT"};
    boxes[0x0102] = Box{"S", "KELMORAN  10  DB"};
    Schema::StorageEnclosure& enclosure = enclosureWith({{0, 0}, {1, 0}, {2, 1}});
    EXPECT_TRUE(perform<Operations::DiscoverDriveCage>(enclosure).IsSuccess());
    const auto cages = childrenOf(enclosure);
    ASSERT_EQ(cages.size(), 2U) << "the address that does not answer gives no cage";
    EXPECT_EQ(text(*cages[0], Cage::ATTR_NAME_DRIVE_BAYS), "14");
    EXPECT_EQ(text(*cages[0], Cage::ATTR_NAME_DUPLEX_LOCATION), Cage::ATTR_VALUE_DUPLEX_LOCATION_TOP);
    EXPECT_EQ(text(*cages[0], Cage::ATTR_NAME_PORT), "1E");
    EXPECT_EQ(text(*cages[1], Cage::ATTR_NAME_DUPLEX_LOCATION), Cage::ATTR_VALUE_DUPLEX_LOCATION_BOTTOM);
    EXPECT_EQ(text(*cages[1], Cage::ATTR_NAME_STATUS), Cage::ATTR_VALUE_STATUS_OK);
}

TEST_F(DriveCageDiscovery, ACageOfASasControllerCountsItsBays)
{
    // Set straight on the controller, since this test scripts no identify bytes. The flag 0x20
    // belongs to the controller and is unrelated to drive bit 5 below.
    controller->setIdentifyFlags([] {
        IDENTIFY_CONTROLLER identifyFlags{};
        identifyFlags.bMoreControllerFlags = 0x20;
        return identifyFlags;
    }());
    Box box{"S", "KELMORAN  1E  DT"};
    box.bays = 12;
    box.driveBit = 5;
    boxes[0x0000] = box;
    Schema::StorageEnclosure& enclosure = enclosureWith({{0, 0}});
    perform<Operations::DiscoverDriveCage>(enclosure);
    const auto cages = childrenOf(enclosure);
    ASSERT_EQ(cages.size(), 1U);
    // Here the count is the reply's own bay byte, and the duplex location is left out although the
    // product text ends in "DT", which gave a location in the test before.
    EXPECT_EQ(text(*cages[0], Cage::ATTR_NAME_DRIVE_BAYS), "12");
    EXPECT_FALSE(cages[0]->HasAttribute(Cage::ATTR_NAME_DUPLEX_LOCATION));
    EXPECT_TRUE(dynamic_cast<Schema::DriveCage&>(*cages[0]).getDriveMap().isDriveSet(5));
}

// The enclosure answered at each of its addresses: a cage it cannot read now is marked on the
// controller, and left out.
TEST_F(DriveCageDiscovery, ACageThatCannotBeReadIsMarkedOnTheController)
{
    // Bus 0 answers whole and bus 1 garbled. The operation still succeeds, with one cage and one
    // mark.
    boxes[0x0000] = Box{"S"};
    damaged[0x0001] = garbled(Box{"S"});
    Schema::StorageEnclosure& enclosure = enclosureWith({{0, 0}, {1, 0}});
    EXPECT_TRUE(perform<Operations::DiscoverDriveCage>(enclosure).IsSuccess());
    EXPECT_EQ(childrenOf(enclosure).size(), 1U);
    EXPECT_EQ(unreadOf(*controller), mark(Operations::ReadFault::NOT_VALID));
}

}  // namespace
