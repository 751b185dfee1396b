/*
 * Runs the initiator discovery on a scripted storage system and checks which initiators it
 * publishes, in what order and with which attributes. SetUp puts the system, its controller and a
 * local host bus adapter into the tree and scripts the replies for server names, logged-in devices
 * and management commands. The replies name different initiators with one overlap, so a test can
 * tell which read an initiator came from and that a repeated one is not added twice. Two tests
 * replace the logged-in reply with one whose count changes between two reads.
 */
#include "OperationTestFixture.h"

#include "common/DefaultAllocator.h"
#include "operations/topology/DiscoverInitiator.h"
#include "schema/HostBusAdapter.h"
#include "schema/StorageSystem.h"

namespace {

using namespace OperationTest;
namespace Storage = Interface::StorageMod::StorageSystem;
namespace InitiatorNames = Interface::StorageMod::Initiator;

constexpr IMHandle REMOTE = 21;
constexpr IMHandle ADAPTER = 31;
constexpr std::uint8_t GET_LOGGED_IN = 0xD8;
constexpr std::uint8_t READ_SERVER_NAMES = 0xD7;
constexpr std::uint8_t MANAGEMENT_OPCODE = 0x86;

// The three addresses differ only in their last byte. The tests expect them as the hexadecimal
// text of all eight bytes, so this one is "500000000000000A".
const std::uint8_t SAS_INITIATOR[8] = {0x50, 0, 0, 0, 0, 0, 0, 0x0A};
// Has to match the port text published on the adapter in SetUp; the initiator with this address is
// expected to be local.
const std::uint8_t LOCAL_PORT[8] = {0x50, 0, 0, 0, 0, 0, 0, 0x0B};
const std::uint8_t LOGGED_IN_ONE[8] = {0x50, 0, 0, 0, 0, 0, 0, 0x0C};

// Takes bytes 2 to 9 of the command as eight characters. The range is not checked, so the command
// must be at least ten bytes long.
std::string codeOf(const TestSupport::ScsiCall& call)
{
    return std::string(call.cdb.begin() + 2, call.cdb.begin() + 10);
}

// An access list: the SAS initiator granted every logical drive, "HOSTB" granted 300 and 2.
TestSupport::Bytes accessList()
{
    // A header of 8 bytes, one entry of 32 and one of 72, which is 32 plus two drive records of
    // 20. Each length leaves out the first four bytes of what it measures: 112 - 4 = 108 for the
    // list, 28 for the first entry and 68 for the second.
    ReplyBuilder list(8 + 32 + 72);
    list.bigDword(0, 8 + 32 + 72 - 4);
    list.byte(8, 1).byte(8 + 3, 28).byte(8 + 5, 1).byte(8 + 8, 6);
    for (std::size_t i = 0; i < 8; ++i) {
        list.byte(8 + 12 + i, SAS_INITIATOR[i]);
    }
    const std::size_t second = 8 + 32;
    list.byte(second + 3, 28 + 40).text(second + 8, "HOSTB");
    // Drive numbers take two bytes, the high one first: 0x01 and 44 make 256 + 44 = 300, which a
    // one-byte read would turn into 44. The second record starts 20 bytes later, at 52, and holds
    // 2.
    list.byte(second + 32 + 4, 0x01).byte(second + 32 + 5, 44).byte(second + 52 + 5, 2);
    return list.bytes();
}

class InitiatorDiscovery : public OperationFixture {
protected:
    void SetUp() override
    {
        OperationFixture::SetUp();
        Schema::StorageSystem::ControllerInfo record;
        // The record, the controller and the scripted replies all use the handle REMOTE, so they
        // have to change together.
        record.handle = REMOTE;
        record.active = true;
        record.serialNumber = "C1";
        system = new Schema::StorageSystem(record, 32, 128, "BOX", "P", Controller::ATTR_VALUE_BUS_TYPE_SCSI);
        // The shared pointer owns the system from here on; the member is a bare pointer for the
        // tests.
        root->PublishDevice(Common::shared_ptr<Core::Device>(system));
        system->PublishAttribute(Core::Attribute(Storage::ATTR_NAME_LOGICAL_DRIVE_COUNT, "3"));
        system->PublishAttribute(Core::Attribute(Storage::ATTR_NAME_STORAGE_SYSTEM_NAME, Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_TRIVANE_EL));
        auto* controller = new Schema::ArrayController(REMOTE, 1, 32, 128, "C1");
        system->PublishDevice(Common::shared_ptr<Core::Device>(controller));
        controller->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_BUS_TYPE, Controller::ATTR_VALUE_BUS_TYPE_SCSI));
        controller->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL));
        controller->PublishAttribute(Core::Attribute(Controller::ATTR_NAME_FIRMWARE_VERSION, "2.50"));
        auto* adapter = new Schema::HostBusAdapter(ADAPTER);
        Common::list<Core::AttributeValue, Common::DefaultAllocator> ports;
        ports.push_back(Core::AttributeValue("500000000000000B"));
        adapter->PublishAttribute(Core::Attribute(Interface::StorageMod::HostBusAdapter::ATTR_NAME_SAS_ADDRESS, Core::AttributeValue(ports)));
        root->PublishDevice(Common::shared_ptr<Core::Device>(adapter));
        scriptStorageSystem();
    }

    void scriptStorageSystem()
    {
        router.onTolk(REMOTE, IDENTIFY_CONTROLLER_OPCODE, ReplyBuilder(512).bit(145, 5).reply());
        // The flag is read at each call, so a test can make this read fail after SetUp has run.
        router.onTolk(REMOTE, READ_SERVER_NAMES, [this](const TestSupport::TolkCall&) -> std::optional<RouterReply> {
            if (serverNamesFail) {
                return std::nullopt;
            }
            ReplyBuilder names(2048);
            // One server: the count comes first, the name from byte 2 and the address from byte
            // 18.
            names.word(0, 1).text(2, "SERVER-A");
            for (std::size_t i = 0; i < 8; ++i) {
                names.byte(18 + i, SAS_INITIATOR[i]);
            }
            return names.reply();
        });
        router.onTolk(REMOTE, GET_LOGGED_IN, [](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
            ReplyBuilder loggedIn(8 + 16);
            // Only an address with 1 in its top byte has a device logged in; for the others the
            // reply arrives whole but has no entry.
            if ((call.address >> 24) == 1) {
                loggedIn.bigDword(0, 1);
                for (std::size_t i = 0; i < 8; ++i) {
                    loggedIn.byte(8 + i, LOGGED_IN_ONE[i]);
                }
            }
            return loggedIn.reply();
        });
        router.onScsi(REMOTE, MANAGEMENT_OPCODE, [](const TestSupport::ScsiCall& call) -> std::optional<RouterReply> {
            // Byte 1 of the command picks the reply: 0 the access list, which needs the right code
            // as well, 0x18 the host modes and 0x19 the attributes. Anything else is refused.
            if (call.cdb.at(1) == 0 && codeOf(call) == "STVMGMT1") {
                return RouterReply{accessList(), 0, 0};
            }
            if (call.cdb.at(1) == 0x18) {
                // Byte 8 is 3 here and in the 0x19 reply below, which ties "WINDOWS" to
                // LOCAL_PORT. The SAS initiator has no such entry and is expected with "Default".
                return ReplyBuilder(2588).bigDword(0, 24).byte(8, 3).text(12, "WINDOWS").reply();
            }
            if (call.cdb.at(1) == 0x19) {
                ReplyBuilder attributes(5088);
                attributes.bigDword(0, 44).byte(8, 3);
                for (std::size_t i = 0; i < 8; ++i) {
                    attributes.byte(16 + i, LOCAL_PORT[i]);
                }
                return attributes.reply();
            }
            return std::nullopt;
        });
    }

    // Three logged-in entries, the count of the read that sizes the list and of the read of
    // its entries as given.
    void answerLoggedIn(std::uint32_t sizingCount, std::uint32_t entriesCount)
    {
        // Takes the place of the handler from SetUp. The counts are captured by value because the
        // handler outlives this call.
        router.onTolk(REMOTE, GET_LOGGED_IN, [=](const TestSupport::TolkCall& call) -> std::optional<RouterReply> {
            ReplyBuilder loggedIn(8 + 3 * 16);
            if ((call.address >> 24) != 1) {
                return loggedIn.reply();
            }
            // A read of at most 8 bytes has room for the header only, so it is the one that sizes
            // the list; a longer one reads the entries.
            loggedIn.bigDword(0, call.dataLength <= 8 ? sizingCount : entriesCount);
            for (std::size_t entry = 0; entry < 3; ++entry) {
                for (std::size_t i = 0; i < 8; ++i) {
                    // The last byte goes up by one with each entry, so the addresses end in 0C, 0D
                    // and 0E and a test can see which entries were taken.
                    loggedIn.byte(8 + 16 * entry + i, static_cast<std::uint8_t>(LOGGED_IN_ONE[i] + (i == 7 ? entry : 0)));
                }
            }
            return loggedIn.reply();
        });
    }

    std::vector<std::string> initiatorIds()
    {
        std::vector<std::string> ids;
        for (const auto& child : childrenOf(*system)) {
            // The system's children include its array controller, which is not an initiator and
            // has to be passed over.
            if (child->HasAttribute(InitiatorNames::ATTR_NAME_INITIATOR_ID)) {
                ids.push_back(text(*child, InitiatorNames::ATTR_NAME_INITIATOR_ID));
            }
        }
        return ids;
    }

    // Gives null when no child has this ID. The pointer does not own the initiator and holds only
    // while the tree keeps it.
    const Core::Device* initiator(const std::string& id)
    {
        for (const auto& child : childrenOf(*system)) {
            if (text(*child, InitiatorNames::ATTR_NAME_INITIATOR_ID) == id) {
                return child.get();
            }
        }
        return nullptr;
    }

    Schema::StorageSystem* system = nullptr;
    bool serverNamesFail = false;
};

// The SAS initiator is named by the server names and again by the access list, yet appears once.
// It is offline because no logged-in entry names it, while the one ending in 0C comes from such an
// entry and is online.
TEST_F(InitiatorDiscovery, EveryReadAddsItsInitiatorsOnceInOrder)
{
    EXPECT_TRUE(perform<Operations::DiscoverInitiator>(*system).IsSuccess());
    EXPECT_EQ(initiatorIds(), (std::vector<std::string>{"500000000000000A", "HOSTB", "500000000000000C", "500000000000000B"}));
    const Core::Device* sas = initiator("500000000000000A");
    ASSERT_NE(sas, nullptr);
    EXPECT_EQ(text(*sas, InitiatorNames::ATTR_NAME_CONNECTION_NAME), "SERVER-A");
    EXPECT_EQ(text(*sas, InitiatorNames::ATTR_NAME_STATUS), InitiatorNames::ATTR_VALUE_STATUS_OFFLINE);
    EXPECT_EQ(text(*sas, InitiatorNames::ATTR_NAME_HOST_MODE), "Default");
    const Core::Device* local = initiator("500000000000000B");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(text(*local, InitiatorNames::ATTR_NAME_LOCATION), InitiatorNames::ATTR_VALUE_LOCATION_LOCAL);
    EXPECT_EQ(text(*local, InitiatorNames::ATTR_NAME_HOST_MODE), "WINDOWS");
    EXPECT_TRUE(local->HasAttribute(InitiatorNames::ATTR_NAME_CONNECTION_NAME)) << "published also when empty";
    EXPECT_EQ(text(*initiator("500000000000000C"), InitiatorNames::ATTR_NAME_STATUS), InitiatorNames::ATTR_VALUE_STATUS_ONLINE);
    EXPECT_EQ(text(*system, Storage::ATTR_NAME_SSP_STATE), Storage::ATTR_VALUE_SSP_STATE_ENABLED);
}

// The logged-in count is big-endian and read against the entries the reply holds: a count
// that grew between the sizing read and the read of the entries names no entry past them.
TEST_F(InitiatorDiscovery, LoggedInEntriesAreReadOnlyAsFarAsTheReplyHoldsThem)
{
    // Sized for one entry; the entries' read reports three.
    answerLoggedIn(1, 3);
    // One entry needs 8 + 16 = 24 bytes. Going by the later count of three would look for entries
    // at bytes 24 and 40, past the end of what was asked for.
    EXPECT_TRUE(perform<Operations::DiscoverInitiator>(*system).IsSuccess());
    EXPECT_EQ(initiatorIds(), (std::vector<std::string>{"500000000000000A", "HOSTB", "500000000000000C", "500000000000000B"}));
    EXPECT_EQ(text(*initiator("500000000000000C"), InitiatorNames::ATTR_NAME_STATUS), InitiatorNames::ATTR_VALUE_STATUS_ONLINE);
}

// A count that fell between the two reads names only its own entries, not the rest of the
// list the first count sized; the entries after it hold devices that logged out.
TEST_F(InitiatorDiscovery, ACountThatFellBetweenTheReadsNamesOnlyItsEntries)
{
    // The addresses ending in 0D and 0E are still in the reply's bytes, but the second count
    // covers only the first entry, so they must not appear.
    answerLoggedIn(3, 1);
    EXPECT_TRUE(perform<Operations::DiscoverInitiator>(*system).IsSuccess());
    EXPECT_EQ(initiatorIds(), (std::vector<std::string>{"500000000000000A", "HOSTB", "500000000000000C", "500000000000000B"}));
}

// The grant of every logical drive is listed under 0xFFFF. The other numbers keep the order of the
// access list, 300 before 2, and are not sorted.
TEST_F(InitiatorDiscovery, TheAccessListKeepsLogicalDriveNumbersWhole)
{
    perform<Operations::DiscoverInitiator>(*system);
    std::vector<std::pair<unsigned, std::string>> entries;
    for (const auto& entry : system->getInitiatorList()) {
        entries.emplace_back(entry.first, entry.second.c_str());
    }
    EXPECT_EQ(entries, (std::vector<std::pair<unsigned, std::string>>{
                           {0xFFFF, "500000000000000A"}, {300, "HOSTB"}, {2, "HOSTB"}}));
}

TEST_F(InitiatorDiscovery, AFailingReadCreatesNoInitiator)
{
    serverNamesFail = true;
    // The access list names the SAS initiator too, but once the server names cannot be read, it
    // must not bring that initiator in either.
    EXPECT_FALSE(perform<Operations::DiscoverInitiator>(*system).IsSuccess());
    EXPECT_EQ(initiator("500000000000000A"), nullptr);
}

TEST_F(InitiatorDiscovery, TheFilterWantsAnActiveConfiguredStorageSystem)
{
    EXPECT_TRUE(filter<Operations::DiscoverInitiator>(system->GetSharedPtr()).m_available);
    system->PublishAttribute(Core::Attribute(Storage::ATTR_NAME_LOGICAL_DRIVE_COUNT, "0"));
    EXPECT_FALSE(filter<Operations::DiscoverInitiator>(system->GetSharedPtr()).m_available);
    // Puts the count back above zero, so that the missing controller record alone accounts for the
    // refusal below.
    system->PublishAttribute(Core::Attribute(Storage::ATTR_NAME_LOGICAL_DRIVE_COUNT, "2"));
    system->clearControllers();
    const Core::FilterReturn empty = filter<Operations::DiscoverInitiator>(system->GetSharedPtr());
    EXPECT_FALSE(empty.m_available) << "no controller record is no crash";
    EXPECT_EQ(text(empty, Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
}

}  // namespace
