/*
 * Runs the create-initiator operation on a storage system whose controller is replaced by a stub,
 * and checks the server name table it sends back. The stub hands out a prepared table, the
 * operation merges one identifier and name into it, and the test decodes the written bytes into
 * pairs again for comparison. The bus type runs through it all: it picks the identifier rules, the
 * encoding of the table and the lengths the capability reports. The remaining tests cover a
 * failing read or write and the reasons the filter gives. Stub answers have to be set before the
 * operation runs.
 */
#include "operations/config_maintenance/WriteCreateInitiator.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "commands/ServerNameTable.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/schema/SchemaTestDevices.h"

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Initiator = Interface::StorageMod::Initiator;
namespace Status = Interface::MAVEMod::OperationReturn;
using ReadsTest::ControllerStub;

// The system and its array controller get different handles. The tests register answers and
// failures under the system's handle, so an operation that sent to the array controller instead
// would miss them.
constexpr IMHandle BOX_HANDLE = 0x4200;
constexpr IMHandle CONTROLLER_HANDLE = 0x4201;
constexpr std::uint8_t READ_SERVER_NAME = 0xD7;
constexpr std::uint8_t WRITE_SERVER_NAME = 0xD6;
// On this bus an identifier is exactly 16 hexadecimal digits; on the SCSI bus below it is text of
// 1 to 16 characters.
constexpr const char* FIBRE = Controller::ATTR_VALUE_BUS_TYPE_FIBRE;
constexpr const char* SCSI = Controller::ATTR_VALUE_BUS_TYPE_SCSI;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Publishing a name again is how the filter test replaces a value that the tree's constructor has
// already set.
void publish(Core::AttributeSource& device, const char* name, const char* value)
{
    device.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(value)));
}

// A storage system with one array controller below it, healthy, configured, of an SSP2 model.
struct StorageSystemTree {
    // The bus type goes to the system and to its controller, so the two cannot disagree. The
    // active flag touches only the controller path and leaves the published status at OK, which
    // lets a test fail the activity check alone.
    explicit StorageSystemTree(const char* busType, bool active = true)
    {
        Schema::StorageSystem::ControllerInfo path;
        path.handle = BOX_HANDLE;
        path.active = active;
        box = SchemaTest::Attach(*root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(
                                            path, 32, 128, Common::string("BOX01"), Common::string("MALVORTH"), Common::string(busType))));
        // The logical drive count is published twice, here for the system and below for the
        // controller. The filter test sets only this one to 0 to get the "not configured" reason.
        publish(*box, Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1");
        controller = SchemaTest::Attach(*box, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
                                                  CONTROLLER_HANDLE, 0, 32, 128, Common::string("BOX01-A"))));
        publish(*controller, Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_MALVORTH);
        publish(*controller, Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK);
        publish(*controller, Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1");
        publish(*controller, Controller::ATTR_NAME_BUS_TYPE, busType);
        drive = SchemaTest::Attach(*controller, Common::shared_ptr<Schema::PhysicalDrive>(new Schema::PhysicalDrive(0x4300, 0, Schema::PhysicalDrive::DRIVE_TYPE_DATA)));
        publish(*drive, Interface::StorageMod::PhysicalDrive::ATTR_NAME_STATUS, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_STATUS_OK);
    }

    // Initialized before the constructor body runs, which is needed because the body attaches the
    // storage system to it.
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    Common::shared_ptr<Schema::StorageSystem> box;
    Common::shared_ptr<Schema::ArrayController> controller;
    Common::shared_ptr<Schema::PhysicalDrive> drive;
};

// Keeps order and duplicates as given, so a case can hand the operation an unsorted table or one
// with a repeated identifier.
ServerNameTable::Entries entriesOf(const Pairs& pairs)
{
    ServerNameTable::Entries entries;
    for (const auto& [id, name] : pairs)
        entries.push_back({Common::string(id.c_str()), Common::string(name.c_str())});
    return entries;
}

// Does not sort, so comparing the result also checks the order in which the entries were written.
Pairs pairsOf(const ServerNameTable::Entries& entries)
{
    Pairs pairs;
    for (const ServerNameTable::Entry& entry : entries)
        pairs.emplace_back(entry.initiatorId.c_str(), entry.connectionName.c_str());
    return pairs;
}

// An absent value means that the argument is not set at all, which the operation reports as
// missing. An empty string is set and is reported as invalid.
struct Arguments {
    std::optional<std::string> id;
    std::optional<std::string> name;
};

Core::OperationReturn create(Schema::StorageSystem& box, const Arguments& arguments)
{
    const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteCreateInitiator);
    if (arguments.id)
        operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(Initiator::ATTR_NAME_INITIATOR_ID, Core::AttributeValue(arguments.id->c_str()))});
    if (arguments.name)
        operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(Initiator::ATTR_NAME_CONNECTION_NAME, Core::AttributeValue(arguments.name->c_str()))});
    return box.PerformOperation(operation);
}

// Returns a std::string so that comparisons look at the characters and not at pointers. The
// success cases expect an empty text for the argument name.
std::string text(const Core::AttributeSource& result, const char* name) { return result.GetValueFor(name).c_str(); }

// Numbered fibre identifiers "00000000000000NN", in order.
Pairs numbered(unsigned count, unsigned first = 1)
{
    Pairs pairs;
    for (unsigned i = first; i < first + count; ++i) {
        // Sixteen digits and the terminating zero.
        char id[17];
        // Zero padding and upper-case digits make the text order equal to the numeric order. The
        // identifier is hexadecimal while the name is decimal: 10 gives "000000000000000A" with
        // "N10", and 63 gives "000000000000003F" with "N63".
        std::snprintf(id, sizeof id, "%016X", i);
        pairs.emplace_back(id, "N" + std::to_string(i));
    }
    return pairs;
}

struct VisitCase {
    const char* what;
    const char* busType;
    // What the stub returns for the read, in this order.
    Pairs table;
    Arguments arguments;
    const char* status;
    // The argument the result blames, or an empty string on success.
    const char* argumentName;
    // The complete list of opcodes in order; empty means that the operation gave up before the
    // read.
    std::vector<std::uint8_t> sent;
    // Compared only if a write was sent, so the cases that end earlier leave it empty.
    Pairs written;
};

TEST(WriteCreateInitiatorTest, TheTableIsReadCheckedAndWrittenInIdentifierOrder)
{
    // Listed in descending order on purpose: the ascending order in the written tables then has to
    // come from the operation.
    const Pairs two = {{"5001438000000002", "BETA"}, {"5001438000000001", "ALPHA"}};
    // 63 entries fill the table, so one more identifier pushes out whichever sorts last.
    const Pairs full = numbered(63);
    // The new identifier 0 sorts first and the old entries 1 to 62 follow, which makes 63 again;
    // the old entry 63, "000000000000003F", is the one that falls out.
    Pairs fullWithFirst = {{"0000000000000000", "NEW"}};
    const Pairs firstSixtyTwo = numbered(62);
    fullWithFirst.insert(fullWithFirst.end(), firstSixtyTwo.begin(), firstSixtyTwo.end());
    // Invalid values are found only after the table has been read, so these cases still show the
    // read. Missing arguments are noticed before it and send nothing.
    const std::vector<std::uint8_t> readOnly = {READ_SERVER_NAME};
    const std::vector<std::uint8_t> readAndWrite = {READ_SERVER_NAME, WRITE_SERVER_NAME};
    const char* const SUCCESS = Status::ATTR_VALUE_STATUS_SUCCESS;
    const char* const INVALID = Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID;
    const char* const ID = Initiator::ATTR_NAME_INITIATOR_ID;
    const char* const NAME = Initiator::ATTR_NAME_CONNECTION_NAME;
    // In the full-table case the new identifier "0000000000000040" is 64 and sorts behind 63, so
    // it is dropped itself: the old table is written back unchanged and the result is still a
    // success. Lower-case input is written in upper case on both buses, as "500143800000000a" and
    // "a" show. When identifier and name are both invalid the identifier is reported, but when
    // both are missing the name is, because its report comes second.
    const VisitCase cases[] = {
        {"both arguments missing: the second report stands", FIBRE, two, {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, NAME, {}, {}},
        {"the identifier missing", FIBRE, two, {std::nullopt, "X"}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ID, {}, {}},
        {"17 digits", FIBRE, two, {"5001438000000001a", "X"}, INVALID, ID, readOnly, {}},
        {"16 lower-case digits", FIBRE, two, {"500143800000000a", "GAMMA"}, SUCCESS, "", readAndWrite,
         {{"5001438000000001", "ALPHA"}, {"5001438000000002", "BETA"}, {"500143800000000A", "GAMMA"}}},
        {"15 digits", FIBRE, two, {"500143800000000", "X"}, INVALID, ID, readOnly, {}},
        {"a 0x prefix", FIBRE, two, {"0x01438000000000", "X"}, INVALID, ID, readOnly, {}},
        {"a known identifier is renamed in its place", FIBRE, two, {"5001438000000001", "RENAMED"}, SUCCESS, "", readAndWrite,
         {{"5001438000000001", "RENAMED"}, {"5001438000000002", "BETA"}}},
        {"an empty table", FIBRE, {}, {"5001438000000009", "ONLY"}, SUCCESS, "", readAndWrite, {{"5001438000000009", "ONLY"}}},
        {"a name of 16 characters with spaces and punctuation", FIBRE, {}, {"5001438000000009", "db host, no. 16!"}, SUCCESS, "",
         readAndWrite, {{"5001438000000009", "db host, no. 16!"}}},
        {"a name of 17 characters", FIBRE, {}, {"5001438000000009", "ABCDEFGHIJKLMNOPQ"}, INVALID, NAME, readOnly, {}},
        {"an empty name", FIBRE, {}, {"5001438000000009", ""}, INVALID, NAME, readOnly, {}},
        {"an invalid identifier and name name the identifier", FIBRE, {}, {"XYZ", ""}, INVALID, ID, readOnly, {}},
        {"a full table drops the new identifier that sorts last", FIBRE, full, {"0000000000000040", "NEW"}, SUCCESS, "", readAndWrite,
         full},
        {"a full table drops the old identifier that sorts last", FIBRE, full, {"0000000000000000", "NEW"}, SUCCESS, "", readAndWrite,
         fullWithFirst},
        {"a repeated identifier keeps the later name", FIBRE, {{"5001438000000001", "FIRST"}, {"5001438000000001", "LATER"}},
         {"5001438000000002", "B"}, SUCCESS, "", readAndWrite, {{"5001438000000001", "LATER"}, {"5001438000000002", "B"}}},
        {"a text identifier of one letter", SCSI, {{"HOSTB", "B"}}, {"a", "A"}, SUCCESS, "", readAndWrite, {{"A", "A"}, {"HOSTB", "B"}}},
        {"a text identifier with a hyphen", SCSI, {}, {"HOST-A", "A"}, INVALID, ID, readOnly, {}},
        {"a text identifier with a space", SCSI, {}, {"HOST A", "A"}, INVALID, ID, readOnly, {}},
        {"an empty text identifier", SCSI, {}, {"", "A"}, INVALID, ID, readOnly, {}},
        {"a text identifier of 17 characters", SCSI, {}, {"ABCDEFGHIJKLMNOPQ", "A"}, INVALID, ID, readOnly, {}},
    };
    // Tree and stub are new for each case, so the recorded commands belong to that case alone.
    for (const VisitCase& c : cases) {
        StorageSystemTree tree(c.busType);
        ControllerStub stub;
        // The table holds fibre identifiers as bytes and SCSI ones as text. The same flag has to
        // be used to encode the answer and to decode the write, or the pairs would not match.
        const bool byteForm = std::string(c.busType) == FIBRE;
        stub.answer(BOX_HANDLE, READ_SERVER_NAME, ServerNameTable::write(entriesOf(c.table), byteForm));
        const Core::OperationReturn result = create(*tree.box, c.arguments);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), c.status) << c.what;
        EXPECT_EQ(text(result, Status::ATTR_NAME_ARGUMENT_NAME), c.argumentName) << c.what;
        EXPECT_EQ(stub.opcodes(), c.sent) << c.what;
        const std::vector<ReadsTest::TolkSent> writes = stub.sentWith(WRITE_SERVER_NAME);
        // No write was sent, and the opcode check above has already judged whether that is right;
        // going on would index an empty vector.
        if (writes.empty())
            continue;
        // The written table has its full size even for a single entry. The assertion ends the test
        // here so that a buffer of another length is not decoded.
        ASSERT_EQ(writes[0].data.size(), ServerNameTable::TABLE_SIZE) << c.what;
        EXPECT_EQ(pairsOf(ServerNameTable::read(writes[0].data.data(), writes[0].data.size(), byteForm)), c.written) << c.what;
    }
}

TEST(WriteCreateInitiatorTest, AFailedReadWritesNothingAndAFailedWriteIsReported)
{
    for (const std::uint8_t failing : {READ_SERVER_NAME, WRITE_SERVER_NAME}) {
        StorageSystemTree tree(FIBRE);
        ControllerStub stub;
        // An empty table is a valid answer, so in the round where the write fails the read before
        // it succeeds.
        stub.answer(BOX_HANDLE, READ_SERVER_NAME, ServerNameTable::write({}, true));
        stub.fail(BOX_HANDLE, failing);
        const Core::OperationReturn result = create(*tree.box, {"5001438000000009", "ONLY"});
        EXPECT_NE(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << int(failing);
        // A sense key in the result shows that the device's error was passed on, not replaced by a
        // bare failure.
        EXPECT_EQ(text(result, Status::ATTR_NAME_SCSI_SENSE_KEY).empty(), false) << int(failing);
        // A refused write was still sent and counts as one; after a failed read there must be
        // none, since a table built without the old entries would erase them.
        EXPECT_EQ(stub.sentWith(WRITE_SERVER_NAME).size(), failing == READ_SERVER_NAME ? 0u : 1u) << int(failing);
    }
}

struct FilterCase {
    const char* what;
    const char* controllerName;
    const char* controllerStatus;
    const char* logicalDriveCount;
    bool active;
    // No value means that the operation is available.
    std::optional<std::string> reason;
};

TEST(WriteCreateInitiatorTest, TheFilterWantsAHealthyConfiguredSsp2StorageSystemWithAnActiveController)
{
    namespace Reason = Interface::StorageMod::UnavailableOperationReason;
    // The cases with a bad status and with an unsupported model are inactive as well, yet they
    // report their own reason. That pins the activity check behind those two; the last case passes
    // the others and fails on activity alone.
    const FilterCase cases[] = {
        {"everything in order", Controller::ATTR_VALUE_CONTROLLER_NAME_MALVORTH, Controller::ATTR_VALUE_STATUS_OK, "1", true, std::nullopt},
        {"a controller not OK", Controller::ATTR_VALUE_CONTROLLER_NAME_MALVORTH, "ATTR_VALUE_STATUS_FAILED", "1", false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"a model without SSP2", Controller::ATTR_VALUE_CONTROLLER_NAME_VELKMARN, Controller::ATTR_VALUE_STATUS_OK, "1", false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_SSP_NOT_SUPPORTED},
        {"a storage system without logical drives", Controller::ATTR_VALUE_CONTROLLER_NAME_MALVORTH, Controller::ATTR_VALUE_STATUS_OK, "0",
         true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED},
        {"an inactive first controller after the sub-filters passed", Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL,
         Controller::ATTR_VALUE_STATUS_OK, "1", false,
         Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRES_ACTIVE_CONTROLLER},
    };
    for (const FilterCase& c : cases) {
        // Starts from a healthy tree and then overwrites three values, so a case differs from the
        // healthy one only in what its row says.
        StorageSystemTree tree(FIBRE, c.active);
        publish(*tree.controller, Controller::ATTR_NAME_CONTROLLER_NAME, c.controllerName);
        publish(*tree.controller, Controller::ATTR_NAME_STATUS, c.controllerStatus);
        publish(*tree.box, Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT, c.logicalDriveCount);
        Operations::WriteCreateInitiator operation;
        const Core::FilterReturn result = operation.GetFilter()->Apply(tree.box);
        EXPECT_EQ(result.m_available, !c.reason.has_value()) << c.what;
        // Reading the expected reason is valid only if there is one, so the available case stops
        // at the check above.
        if (c.reason) {
            EXPECT_EQ(text(result, Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON), *c.reason) << c.what;
        }
    }
}

TEST(WriteCreateInitiatorTest, TheCapabilityGivesTheIdentifierLengthsOfTheBus)
{
    // The second value is the expected minimum length of the identifier. The maximum is 16 on both
    // buses.
    for (const auto& [busType, minimum] : {std::pair<const char*, const char*>{FIBRE, "16"}, {SCSI, "1"}}) {
        StorageSystemTree tree(busType);
        Operations::WriteCreateInitiator operation;
        const Common::shared_ptr<Core::Capability> capability = operation.GetCapability(tree.box);
        std::vector<std::string> described;
        // The order of the children matters: the identifier comes first and the connection name
        // second. Fibre gives "16-16" and "1-16", SCSI gives "1-16" twice.
        for (auto child = capability->BeginCapability(); child != capability->EndCapability(); ++child)
            described.push_back(text(**child, Interface::MAVEMod::Capability::ATTR_NAME_MINIMUM_VALUE) + "-" +
                                text(**child, Interface::MAVEMod::Capability::ATTR_NAME_MAXIMUM_VALUE));
        EXPECT_EQ(described, (std::vector<std::string>{std::string(minimum) + "-16", "1-16"})) << busType;
    }
}

} // namespace
